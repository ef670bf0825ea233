/*
 * Turns node rectangles into four-cornered quads on the target and draws them with SDL.
 * make_quad() fixes the corner order that the rest relies on: lower-left, lower-right,
 * upper-right, upper-left. draw_quad() picks the blend mode, then sends upright quads to a
 * rectangle copy or fill and turned ones to two triangles. pixels_across() is the one rule for
 * whole-pixel sizes, shared by the drawing and by shown_pixels(), so the size reported for a
 * picture is the size drawn.
 */
#include "frontend/sdl/quad.h"

#include <cmath>

namespace bv::frontend::sdl {
namespace {

bool same(float a, float b) { return std::fabs(a - b) < 1e-3f; }

// A length in target units that SDL, cutting length x scale down, turns into pixels_across.
// Only lengths a hair short change, by less than a hundredth of a pixel, so renderers that keep
// fractions draw them as they were.
float snapped(float units, float scale) {
  // At scale 2, 49.9998 units make 99.9996 pixels, which SDL would cut to 99 while pixels_across()
  // says 100. The result is 100.01 / 2 = 50.005, which SDL cuts to 100.
  const int whole = pixels_across(units, scale);
  if (scale <= 0 || static_cast<int>(units * scale) == whole) return units;
  return (static_cast<float>(whole) + 0.01f) / scale;
}

// SDL's rectangle copy: its software renderer blits rectangles far faster than it fills triangles.
void draw_upright(SDL_Renderer& renderer, SDL_Texture* texture, const Quad& q) {
  // Corners: 0 lower-left, 1 lower-right, 2 upper-right, 3 upper-left of the picture.
  const float x0 = std::fmin(q[0].position.x, q[1].position.x), x1 = std::fmax(q[0].position.x, q[1].position.x);
  const float y0 = std::fmin(q[0].position.y, q[3].position.y), y1 = std::fmax(q[0].position.y, q[3].position.y);
  float sx = 1, sy = 1;
  SDL_RenderGetScale(&renderer, &sx, &sy);
  const SDL_FRect dst{x0, y0, snapped(x1 - x0, sx), snapped(y1 - y0, sy)};
  const SDL_Color c = q[0].color;
  // A plain rectangle uses the renderer's draw blend mode, which SceneRenderer::submit() sets
  // beforehand.
  if (!texture) {
    SDL_SetRenderDrawColor(&renderer, c.r, c.g, c.b, c.a);
    SDL_RenderFillRectF(&renderer, &dst);
    return;
  }
  int w = 0, h = 0;
  SDL_QueryTexture(texture, nullptr, nullptr, &w, &h);
  // Corner 3 carries the smallest texture coordinates and corner 1 the largest, mirrored or not.
  // On a texture 64 wide, 0.25 to 0.75 becomes columns 16 to 48.
  const int sx0 = static_cast<int>(std::lround(q[3].tex_coord.x * w)), sx1 = static_cast<int>(std::lround(q[1].tex_coord.x * w));
  const int sy0 = static_cast<int>(std::lround(q[3].tex_coord.y * h)), sy1 = static_cast<int>(std::lround(q[1].tex_coord.y * h));
  // A sliver that rounds to no texels draws nothing.
  if (sx1 <= sx0 || sy1 <= sy0) return;
  const SDL_Rect src{sx0, sy0, sx1 - sx0, sy1 - sy0};
  int flip = SDL_FLIP_NONE;
  // The target's y runs down, so an unmirrored picture has corner 3 above corner 0, at a smaller
  // y. A half turn sets both flips.
  if (q[1].position.x < q[0].position.x) flip |= SDL_FLIP_HORIZONTAL;
  if (q[3].position.y > q[0].position.y) flip |= SDL_FLIP_VERTICAL;
  // The texture keeps its tint between draws, so it is set each time, white included.
  SDL_SetTextureColorMod(texture, c.r, c.g, c.b);
  SDL_SetTextureAlphaMod(texture, c.a);
  if (flip == SDL_FLIP_NONE) {
    SDL_RenderCopyF(&renderer, texture, &src, &dst);
  } else {
    SDL_RenderCopyExF(&renderer, texture, &src, &dst, 0, nullptr, static_cast<SDL_RendererFlip>(flip));
  }
}

}  // namespace

// A quarter turn fails here, since its lower edge runs vertically, and is drawn as triangles.
bool is_upright(const Quad& q) {
  return same(q[0].position.y, q[1].position.y) && same(q[1].position.x, q[2].position.x) &&
         same(q[2].position.y, q[3].position.y) && same(q[3].position.x, q[0].position.x);
}

int pixels_across(float units, float scale) {
  constexpr float kHair = 1e-3f;
  return static_cast<int>(units * scale + kHair);
}

SDL_Point shown_pixels(const Quad& q, const UvRect& uv, float scale_x, float scale_y) {
  if (!(uv == UvRect{}) || !is_upright(q)) return {0, 0};
  return {pixels_across(std::fabs(q[1].position.x - q[0].position.x), scale_x),
          pixels_across(std::fabs(q[3].position.y - q[0].position.y), scale_y)};
}

Quad make_quad(const engine::Affine& to_view, const TargetMap& map, const engine::Rect& local, const UvRect& uv, SDL_Color color) {
  const float x0 = local.x, y0 = local.y, x1 = local.x + local.w, y1 = local.y + local.h;
  auto corner = [&](float x, float y, float u, float v) {
    return SDL_Vertex{map.apply(to_view.apply({x, y})), color, {u, v}};
  };
  // Textures have v running down, so the lower corners take v1 and the upper ones v0.
  return {corner(x0, y0, uv.u0, uv.v1), corner(x1, y0, uv.u1, uv.v1), corner(x1, y1, uv.u1, uv.v0), corner(x0, y1, uv.u0, uv.v0)};
}

void draw_quad(SDL_Renderer& renderer, SDL_Texture* texture, const Quad& quad, bool opaque) {
  // With a fading colour even an opaque texture must blend, or its alpha would have no effect.
  if (texture) SDL_SetTextureBlendMode(texture, opaque && quad[0].color.a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
  if (is_upright(quad)) {
    draw_upright(renderer, texture, quad);
    return;
  }
  static constexpr int kIndices[6] = {0, 1, 2, 0, 2, 3};
  SDL_RenderGeometry(&renderer, texture, quad.data(), static_cast<int>(quad.size()), kIndices, 6);
}

// Compares exactly, with no tolerance: collect() compares each frame with the one before, so a
// slow drift in tiny steps would otherwise never count as a change.
bool same_quad(const Quad& a, const Quad& b) {
  for (std::size_t i = 0; i < a.size(); ++i) {
    const SDL_Vertex &p = a[i], &q = b[i];
    if (p.position.x != q.position.x || p.position.y != q.position.y || p.tex_coord.x != q.tex_coord.x ||
        p.tex_coord.y != q.tex_coord.y || p.color.r != q.color.r || p.color.g != q.color.g || p.color.b != q.color.b ||
        p.color.a != q.color.a) {
      return false;
    }
  }
  return true;
}

}  // namespace bv::frontend::sdl
