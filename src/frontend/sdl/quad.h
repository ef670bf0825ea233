#pragma once
// Textured quads in SDL's renderer: node space (y up) to target pixels (y down).
#include <SDL.h>

#include <array>

#include "engine/math.h"
#include "frontend/sdl/image_layout.h"

namespace bv::frontend::sdl {

// Maps view units (y up, origin lower-left) to the render target (y down, origin top-left).
struct TargetMap {
  engine::Vec2 view;    // view size in units
  engine::Vec2 target;  // target size in pixels (or logical units)
  [[nodiscard]] SDL_FPoint apply(engine::Vec2 p) const {
    return {p.x * target.x / view.x, (view.y - p.y) * target.y / view.y};
  }
};

using Quad = std::array<SDL_Vertex, 4>;

// The four corners of `local` (node units) carried through the node's transform to the target.
[[nodiscard]] Quad make_quad(const engine::Affine& to_view, const TargetMap& map, const engine::Rect& local, const UvRect& uv,
                             SDL_Color color);

// Draws the quad, textured when `texture` is set and tinted by its (uniform) vertex colour: as a
// rectangle copy when it stands upright on the target, else as two triangles. An `opaque`
// texture drawn at full alpha is copied without blending, which the software renderer does
// in about half the time.
void draw_quad(SDL_Renderer& renderer, SDL_Texture* texture, const Quad& quad, bool opaque = false);

// True when the quad is an unturned rectangle on the target (possibly mirrored).
[[nodiscard]] bool is_upright(const Quad& q);

// The pixels a length of `units` covers at `scale` pixels per unit, as an upright draw covers
// them. SDL cuts a scaled copy's size down to whole pixels; a length a hair short of a whole
// pixel (float noise from where it lies) counts as that pixel, so that a picture keeps its size
// in pixels while it moves.
[[nodiscard]] int pixels_across(float units, float scale);

// The whole picture's size in pixels (pixels_across) when the quad shows all of it upright;
// {0, 0} otherwise.
[[nodiscard]] SDL_Point shown_pixels(const Quad& q, const UvRect& uv, float scale_x, float scale_y);

// True when both quads have the same corners, texture coordinates and colours.
[[nodiscard]] bool same_quad(const Quad& a, const Quad& b);

}  // namespace bv::frontend::sdl
