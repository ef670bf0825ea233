#include "frontend/sdl/quad.h"

namespace bv::frontend::sdl {

Quad make_quad(const engine::Affine& to_view, const TargetMap& map, const engine::Rect& local, const UvRect& uv, SDL_Color color) {
  const float x0 = local.x, y0 = local.y, x1 = local.x + local.w, y1 = local.y + local.h;
  auto corner = [&](float x, float y, float u, float v) {
    return SDL_Vertex{map.apply(to_view.apply({x, y})), color, {u, v}};
  };
  return {corner(x0, y0, uv.u0, uv.v1), corner(x1, y0, uv.u1, uv.v1), corner(x1, y1, uv.u1, uv.v0), corner(x0, y1, uv.u0, uv.v0)};
}

void draw_quad(SDL_Renderer& renderer, SDL_Texture* texture, const Quad& quad) {
  static constexpr int kIndices[6] = {0, 1, 2, 0, 2, 3};
  SDL_RenderGeometry(&renderer, texture, quad.data(), static_cast<int>(quad.size()), kIndices, 6);
}

}  // namespace bv::frontend::sdl
