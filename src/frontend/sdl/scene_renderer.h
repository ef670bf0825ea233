#pragma once
// Draws the shown tree of a scene with an SDL renderer: one pass in child order, every node
// with its full transform (anchors, scale, rotation about the pivot, nested).
//
// Drawing is in two steps: collect() walks the tree into a list of quads and tells whether the
// list differs from the last one; submit() draws the list. A window redraws only when
// something changed, so a still screen costs a walk of the tree per frame, not a redraw.
//
// A viewport (a node with Scroll) clips what lies inside it to its bounds, nested viewports to
// the overlap of theirs. What lies wholly outside its clip, or outside the target, is left out
// of the list, so a long list costs only what is visible; a label is left out when its
// rectangle is, before its text is rendered.
//
// The focused button, while its ring shows, gets the ring over it and what lies inside it.
#include <SDL.h>

#include <filesystem>
#include <vector>

#include "engine/log.h"
#include "engine/scene.h"
#include "frontend/sdl/quad.h"
#include "frontend/sdl/text_cache.h"
#include "frontend/sdl/texture_cache.h"

namespace bv::frontend::sdl {

struct DrawItem {
  SDL_Texture* texture = nullptr;  // null: a plain rectangle of the quad's colour
  std::uint64_t serial = 0;
  Quad quad;
  bool opaque = false;  // the texture has no transparent pixel
  bool clipped = false;  // drawn inside `clip` (target units) only
  SDL_Rect clip{};
};

class SceneRenderer {
 public:
  // Fonts are read from <fonts_root>/<font>.ttf. The renderer must outlive this object.
  SceneRenderer(SDL_Renderer& renderer, std::filesystem::path fonts_root, engine::Log& log);

  // Collects what the scene shows on a target of `target` pixels (or logical units) showing the
  // whole view; true when it differs from what was collected before.
  bool collect(engine::Scene& scene, engine::Vec2 target);
  // Draws what was collected last. Clears nothing and presents nothing.
  void submit();
  // collect() and submit().
  void draw(engine::Scene& scene, engine::Vec2 target) {
    collect(scene, target);
    submit();
  }

  // See TextureCache::set_target_format.
  void set_target_format(Uint32 format) { textures_.set_target_format(format); }
  // See TextureCache::set_fit_pictures.
  void set_fit_pictures(bool fit) { textures_.set_fit_pictures(fit); }
  void set_fitted_ahead(std::shared_ptr<FittedPictures> ahead) { textures_.set_fitted_ahead(std::move(ahead)); }

  [[nodiscard]] const std::vector<DrawItem>& items() const { return items_; }
  [[nodiscard]] std::size_t cached_textures() const { return textures_.size(); }
  [[nodiscard]] std::size_t cached_texts() const { return texts_.size(); }
  // Labels of nodes the scene asked to prepare (Scene::prepare_ahead) still to lay out.
  [[nodiscard]] std::size_t texts_ahead() const { return texts_ahead_.size(); }

 private:
  struct Pass;
  SDL_Renderer& renderer_;
  TextureSerial serial_;
  TextureCache textures_;
  TextCache texts_;
  std::vector<std::weak_ptr<const engine::Node>> texts_ahead_;
  void prepare_texts_ahead(engine::Scene& scene, float pixels);
  std::vector<DrawItem> items_;
  std::vector<DrawItem> previous_;
};

// The focus ring around the focused button (engine/focus.h), in view units: its light band and
// the dark edge outside it.
inline constexpr float kRingWidth = 6;
inline constexpr float kRingEdge = 3;

// How much a pressed button's picture is darkened (each colour channel is multiplied by it).
inline constexpr float kPressedShade = 0.7f;

}  // namespace bv::frontend::sdl
