#include "frontend/sdl/scene_renderer.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "frontend/sdl/draw_clip.h"
#include "frontend/sdl/image_layout.h"
#include "frontend/sdl/quad.h"

namespace bv::frontend::sdl {
namespace {

SDL_Color to_sdl(engine::Color c, float shade = 1.0f) {
  auto s = [shade](std::uint8_t v) { return static_cast<std::uint8_t>(std::lround(v * shade)); };
  return {s(c.r), s(c.g), s(c.b), c.a};
}

engine::Vec2 picture_size(const engine::Texture& t) {
  return t ? engine::Vec2{static_cast<float>(t->width), static_cast<float>(t->height)} : engine::Vec2{};
}

// The serial of an item held for a grouped label until its size is known; never a texture's.
constexpr std::uint64_t kReserved = ~std::uint64_t{0};

// An opaque picture, drawn unturned and unclipped at full alpha over the whole target: nothing
// drawn before it shows (the share card over the screen it is captured from).
bool covers(const DrawItem& item, engine::Vec2 target) {
  if (item.texture == nullptr || !item.opaque || item.clipped || item.quad[0].color.a != 255 || !is_upright(item.quad))
    return false;
  float x0 = item.quad[0].position.x, x1 = x0, y0 = item.quad[0].position.y, y1 = y0;
  for (const SDL_Vertex& v : item.quad) {
    x0 = std::min(x0, v.position.x);
    x1 = std::max(x1, v.position.x);
    y0 = std::min(y0, v.position.y);
    y1 = std::max(y1, v.position.y);
  }
  constexpr float kSlack = 0.5f;
  return x0 <= kSlack && y0 <= kSlack && x1 >= target.x - kSlack && y1 >= target.y - kSlack;
}

bool same_clip(const DrawItem& a, const DrawItem& b) {
  return a.clipped == b.clipped && (!a.clipped || SDL_RectEquals(&a.clip, &b.clip));
}

}  // namespace

struct SceneRenderer::Pass {
  SceneRenderer& self;
  TargetMap map;
  float pixels_per_unit;  // target pixels per view unit, for text
  float scale_x, scale_y;  // the renderer's own scale from target units to pixels
  DrawClip clip;
  const engine::Node* ring;  // the focused button, ringed
  float text_scale;          // the player's text size

  void add(CachedTexture t, const Quad& q) {
    self.items_.push_back({t.texture, t.serial, q, t.opaque, clip.set, clip.set ? clip.area : SDL_Rect{}});
  }

  void node(const engine::Node& n, const engine::NodeSpace& space) {
    if (!n.visible()) return;
    // A collapsed transform (zero scale) draws nothing, but its children are collapsed too.
    if (std::fabs(space.to_view.determinant()) < 1e-12f) return;
    const float shade = n.button && n.button->pressed ? kPressedShade : 1.0f;
    if (n.image) image(*n.image, space, shade);
    if (n.raw_image) raw_image(*n.raw_image, space, shade);
    if (n.text) text(*n.text, space);
    if (n.particles) particles(n, *n.particles, space);
    const DrawClip outer = clip;
    if (n.scroll) clip = clip_inside(outer, space, map);
    if (clip.area.w > 0 && clip.area.h > 0) {
      for (const auto& c : n.children()) {
        if (c->visible()) node(*c, c->space_in(space));
      }
    }
    clip = outer;
    if (&n == ring) focus_ring(view_bounds(space));
  }

  // A light band with a dark one around it, so it shows on light and dark art alike.
  void focus_ring(const engine::Rect& r) {
    band(r, kRingWidth, kRingWidth + kRingEdge, {26, 10, 51, 255});
    band(r, 0, kRingWidth, {255, 210, 63, 255});
  }

  void band(const engine::Rect& r, float from, float to, SDL_Color color) {
    const float w = to - from;
    const engine::Rect outer{r.x - to, r.y - to, r.w + 2 * to, r.h + 2 * to};
    for (const engine::Rect side : {engine::Rect{outer.x, outer.y, outer.w, w}, engine::Rect{outer.x, outer.y + outer.h - w, outer.w, w},
                                    engine::Rect{outer.x, outer.y, w, outer.h}, engine::Rect{outer.x + outer.w - w, outer.y, w, outer.h}}) {
      const Quad q = make_quad(engine::Affine{}, map, side, {}, color);
      if (reaches(q, clip.area)) add({}, q);
    }
  }

  void picture(const engine::Texture& bitmap, engine::Color color, float shade, const engine::NodeSpace& space, bool aspect,
               engine::FillMethod fill, float amount) {
    if (color.a == 0) return;
    const Placement p = place_picture(space.size, picture_size(bitmap), aspect && bitmap, fill, amount);
    if (p.local.w <= 0 || p.local.h <= 0) return;
    const Quad quad = make_quad(space.to_view, map, p.local, p.uv, to_sdl(color, shade));
    if (!reaches(quad, clip.area)) return;
    const CachedTexture texture = bitmap ? self.textures_.get(bitmap, shown_pixels(quad, p.uv, scale_x, scale_y)) : CachedTexture{};
    if (bitmap && !texture.texture) return;
    add(texture, quad);
  }

  void image(const engine::Image& img, const engine::NodeSpace& space, float shade) {
    // An image without a sprite is a plain rectangle of its colour.
    const engine::Texture bitmap = img.sprite ? img.sprite->bitmap() : nullptr;
    picture(bitmap, img.color, shade, space, img.preserve_aspect, img.fill, img.fill_amount);
  }

  void raw_image(const engine::RawImage& raw, const engine::NodeSpace& space, float shade) {
    if (!raw.texture) return;
    picture(raw.texture, raw.color, shade, space, raw.preserve_aspect, engine::FillMethod::none, 1);
  }

  // A label of a fit group keeps its place in the drawing order and is drawn once the pass knows
  // the group's size: the smallest its labels shrink to, the ones scrolled out of view included.
  struct Grouped {
    const engine::Text* text;
    engine::NodeSpace space;
    DrawClip clip;
    std::size_t at;  // index of its two reserved items
  };
  std::vector<Grouped> grouped;
  std::map<std::string, int> group_px;

  void text(const engine::Text& t, const engine::NodeSpace& space) {
    if (t.text.empty() || t.color.a == 0) return;
    if (!t.fit_group.empty()) {
      const RenderedText& r = self.texts_.get(t, space.size, pixels_per_unit, text_scale);
      if (!r.texture) return;
      auto [it, fresh] = group_px.emplace(t.fit_group, r.size);
      if (!fresh) it->second = std::min(it->second, r.size);
      grouped.push_back({&t, space, clip, self.items_.size()});
      DrawItem reserved;
      reserved.serial = kReserved;
      self.items_.resize(self.items_.size() + 2, reserved);
      return;
    }
    draw_text(t, space, 0);
  }

  // Fills the reserved items of the grouped labels, then drops the ones left unused.
  void finish_groups() {
    if (grouped.empty()) return;
    for (const Grouped& g : grouped) {
      const std::size_t end = self.items_.size();
      clip = g.clip;
      draw_text(*g.text, g.space, group_px[g.text->fit_group]);
      for (std::size_t i = end, slot = g.at; i < self.items_.size() && slot < g.at + 2; ++i, ++slot)
        self.items_[slot] = self.items_[i];
      self.items_.resize(end);
    }
    std::erase_if(self.items_, [](const DrawItem& item) { return item.serial == kReserved; });
  }

  void draw_text(const engine::Text& t, const engine::NodeSpace& space, int exact_px) {
    if (!reaches(make_quad(space.to_view, map, {0, 0, space.size.x, space.size.y}, {}, {}), clip.area)) return;
    const RenderedText& r = self.texts_.get(t, space.size, pixels_per_unit, text_scale, exact_px);
    if (!r.texture) return;
    const engine::Vec2 size{static_cast<float>(r.width) / pixels_per_unit, static_cast<float>(r.height) / pixels_per_unit};
    const float inset = static_cast<float>(t.inset);
    engine::Rect at = place_text({std::max(0.0f, space.size.x - 2 * inset), space.size.y}, size, t.align);
    at.x += inset;
    if (r.outline && t.outline_color.a > 0) {
      const float grow = static_cast<float>(r.outline_pixels) / pixels_per_unit;
      const engine::Rect around{at.x - grow, at.y - grow, at.w + 2 * grow, at.h + 2 * grow};
      add({r.outline.get(), r.outline_serial}, make_quad(space.to_view, map, around, {}, to_sdl(t.outline_color)));
    }
    add({r.texture.get(), r.serial}, make_quad(space.to_view, map, at, {}, to_sdl(t.color)));
  }

  // Particles fly from the node's pivot in its own units, turn, and fade out over their life.
  void particles(const engine::Node& n, const engine::ParticleBurst& burst, const engine::NodeSpace& space) {
    if (burst.particles.empty()) return;
    const engine::Texture bitmap = burst.sprite ? burst.sprite->bitmap() : nullptr;
    const CachedTexture texture = bitmap ? self.textures_.get(bitmap) : CachedTexture{};
    const engine::Vec2 pivot{n.rect.pivot.x * space.size.x, n.rect.pivot.y * space.size.y};
    const float half = burst.size / 2;
    for (const auto& p : burst.particles) {
      const float left = p.life > 0 ? 1 - p.age / p.life : 0;
      if (left <= 0) continue;
      engine::Color c = burst.color;
      c.a = static_cast<std::uint8_t>(std::lround(c.a * left));
      const engine::Affine at = space.to_view * engine::Affine::translate(pivot + p.position) * engine::Affine::rotate(p.rotation);
      const Quad quad = make_quad(at, map, {-half, -half, burst.size, burst.size}, {}, to_sdl(c));
      if (reaches(quad, clip.area)) add(texture, quad);
    }
  }
};

SceneRenderer::SceneRenderer(SDL_Renderer& renderer, std::filesystem::path fonts_root, engine::Log& log)
    : renderer_(renderer), textures_(renderer, serial_), texts_(renderer, serial_, std::move(fonts_root), log) {}

bool SceneRenderer::collect(engine::Scene& scene, engine::Vec2 target) {
  std::swap(previous_, items_);
  items_.clear();
  // With a logical size set (a window), SDL scales logical units to the window's pixels.
  float sx = 1, sy = 1;
  SDL_RenderGetScale(&renderer_, &sx, &sy);
  const engine::Vec2 view = scene.view_size();
  const float pixels = std::max(0.05f, std::min(sx * target.x / view.x, sy * target.y / view.y));
  Pass pass{*this, {view, target}, pixels, sx, sy, whole_target(target), scene.input().focus().ring(), scene.text_scale(), {}, {}};
  engine::Node& root = scene.root();
  pass.node(root, root.space());
  pass.finish_groups();
  const auto last_cover = std::find_if(items_.rbegin(), items_.rend(), [&](const DrawItem& item) { return covers(item, target); });
  if (last_cover != items_.rend()) items_.erase(items_.begin(), std::prev(last_cover.base()));
  prepare_texts_ahead(scene, pixels);
  textures_.end_frame();
  texts_.end_frame();
  return !std::equal(items_.begin(), items_.end(), previous_.begin(), previous_.end(), [](const DrawItem& a, const DrawItem& b) {
    return a.texture == b.texture && a.serial == b.serial && same_clip(a, b) && same_quad(a.quad, b.quad);
  });
}

namespace {
void add_labels(const std::shared_ptr<const engine::Node>& node, std::vector<std::weak_ptr<const engine::Node>>& out) {
  if (node->text && !node->text->text.empty() && node->text->fit_group.empty()) out.push_back(node);
  for (const auto& c : node->children()) add_labels(c, out);
}
}  // namespace

// A pop-up's labels laid out two a frame before it opens: drawn all in its first frame they
// took several milliseconds of it.
void SceneRenderer::prepare_texts_ahead(engine::Scene& scene, float pixels) {
  for (const auto& asked : scene.take_prepare_ahead()) {
    if (const auto node = asked.lock()) add_labels(node, texts_ahead_);
  }
  constexpr int kPerFrame = 2;
  for (int done = 0; done < kPerFrame && !texts_ahead_.empty();) {
    const auto label = texts_ahead_.front().lock();
    texts_ahead_.erase(texts_ahead_.begin());
    if (!label || !label->text) continue;
    texts_.get(*label->text, label->space().size, pixels, scene.text_scale());
    ++done;
  }
}

void SceneRenderer::submit() {
  // Plain rectangles (no texture) blend with the draw blend mode.
  SDL_SetRenderDrawBlendMode(&renderer_, SDL_BLENDMODE_BLEND);
  // The clip rectangle is set only when it changes: items of one list share theirs.
  const DrawItem* clipped_as = nullptr;
  for (const DrawItem& item : items_) {
    const bool was_clipped = clipped_as != nullptr;
    if (item.clipped != was_clipped || (item.clipped && !same_clip(*clipped_as, item))) {
      SDL_RenderSetClipRect(&renderer_, item.clipped ? &item.clip : nullptr);
      clipped_as = item.clipped ? &item : nullptr;
    }
    draw_quad(renderer_, item.texture, item.quad, item.opaque);
  }
  if (clipped_as) SDL_RenderSetClipRect(&renderer_, nullptr);
}

}  // namespace bv::frontend::sdl
