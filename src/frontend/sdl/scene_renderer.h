#pragma once
// Draws the shown tree of a scene with an SDL renderer: one pass in child order, every node
// with its full transform (anchors, scale, rotation about the pivot, nested).
#include <SDL.h>

#include <filesystem>

#include "engine/log.h"
#include "engine/scene.h"
#include "frontend/sdl/text_cache.h"
#include "frontend/sdl/texture_cache.h"

namespace bv::frontend::sdl {

class SceneRenderer {
 public:
  // Fonts are read from <fonts_root>/<font>.ttf. The renderer must outlive this object.
  SceneRenderer(SDL_Renderer& renderer, std::filesystem::path fonts_root, engine::Log& log);

  // Draws the scene into the renderer's target of `target` pixels (or logical units), which
  // shows the whole view. Clears nothing and presents nothing.
  void draw(engine::Scene& scene, engine::Vec2 target);

  [[nodiscard]] std::size_t cached_textures() const { return textures_.size(); }
  [[nodiscard]] std::size_t cached_texts() const { return texts_.size(); }

 private:
  struct Pass;
  SDL_Renderer& renderer_;
  TextureCache textures_;
  TextCache texts_;
};

// How much a pressed button's picture is darkened (each colour channel is multiplied by it).
inline constexpr float kPressedShade = 0.7f;

}  // namespace bv::frontend::sdl
