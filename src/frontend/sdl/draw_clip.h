#pragma once
// Where drawing may land on the target: the whole target, or the part a viewport (a node with
// Scroll) shows, narrowed further by the viewports around it.
#include <SDL.h>

#include "engine/node.h"
#include "frontend/sdl/quad.h"

namespace bv::frontend::sdl {

struct DrawClip {
  SDL_Rect area;     // target units
  bool set = false;  // false: the whole target, which needs no clip rectangle
};

// The whole target of `size` units.
[[nodiscard]] DrawClip whole_target(engine::Vec2 size);

// A viewport's bounds on the target (rounded to whole units), within the clip it lies in.
[[nodiscard]] DrawClip clip_inside(const DrawClip& outer, const engine::NodeSpace& viewport, const TargetMap& map);

// True when some of the quad lies inside the area.
[[nodiscard]] bool reaches(const Quad& q, const SDL_Rect& area);

}  // namespace bv::frontend::sdl
