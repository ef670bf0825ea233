/*
 * Turns view rectangles into whole-unit clip rectangles on the target, and tests quads against
 * them. A clip starts as the whole target and can only shrink with each viewport nested inside it.
 */
#include "frontend/sdl/draw_clip.h"

#include <algorithm>
#include <cmath>

namespace bv::frontend::sdl {

DrawClip whole_target(engine::Vec2 size) {
  return {{0, 0, static_cast<int>(std::ceil(size.x)), static_cast<int>(std::ceil(size.y))}, false};
}

DrawClip clip_inside(const DrawClip& outer, const engine::NodeSpace& viewport, const TargetMap& map) {
  const engine::Rect r = engine::view_bounds(viewport);
  const SDL_FPoint top_left = map.apply({r.x, r.y + r.h}), bottom_right = map.apply({r.x + r.w, r.y});
  const auto round = [](float v) { return static_cast<int>(std::lround(v)); };
  // The size is the difference of the rounded edges, so viewports that share an edge still meet:
  // 10.4 to 20.6 gives x 10 and width 11.
  const SDL_Rect own{round(top_left.x), round(top_left.y), round(bottom_right.x) - round(top_left.x),
                     round(bottom_right.y) - round(top_left.y)};
  DrawClip inner{{0, 0, 0, 0}, true};
  // No overlap leaves an empty area with the clip still set, so nothing shows instead of
  // everything.
  if (!SDL_IntersectRect(&outer.area, &own, &inner.area)) inner.area = {0, 0, 0, 0};
  return inner;
}

bool reaches(const Quad& q, const SDL_Rect& area) {
  float x0 = q[0].position.x, x1 = x0, y0 = q[0].position.y, y1 = y0;
  for (const SDL_Vertex& v : q) {
    x0 = std::min(x0, v.position.x);
    x1 = std::max(x1, v.position.x);
    y0 = std::min(y0, v.position.y);
    y1 = std::max(y1, v.position.y);
  }
  return x1 > static_cast<float>(area.x) && x0 < static_cast<float>(area.x + area.w) && y1 > static_cast<float>(area.y) &&
         y0 < static_cast<float>(area.y + area.h);
}

}  // namespace bv::frontend::sdl
