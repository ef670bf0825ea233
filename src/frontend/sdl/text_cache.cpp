/*
 * Renders labels into textures on first use and finds them again by everything that shapes their
 * pixels. get looks a label up, has make lay it out and upload it when it is new, and stamps it
 * with the current frame; end_frame drops those left undrawn too long.
 */
#include "frontend/sdl/text_cache.h"

#include <algorithm>
#include <cmath>

#include "frontend/sdl/text_layout.h"

namespace bv::frontend::sdl {

namespace {
int outline_pixels(const engine::Text& text, float scale) {
  // Never rounds an outline away: 1 unit at scale 0.3 rounds to 0 and is raised to 1 pixel.
  return text.outline > 0 ? std::max(1, static_cast<int>(std::lround(static_cast<float>(text.outline) * scale))) : 0;
}
}  // namespace

const RenderedText& TextCache::get(const engine::Text& text, engine::Vec2 box, float scale, float text_scale, int exact_px) {
  const TextPixels p = text_pixels(text, box, scale, text_scale);
  // text_scale needs no place of its own: it acts through the pixel sizes in p.
  Key key{text.font, text.text, p.size, p.min_size, text.wrap, static_cast<int>(text.align), p.box_w, p.box_h,
          outline_pixels(text, scale), exact_px};
  auto it = entries_.find(key);
  // A label that fails to render is stored too, with a null texture, so it is not tried again each
  // frame.
  if (it == entries_.end()) it = entries_.emplace(std::move(key), make(text, box, scale, text_scale, exact_px)).first;
  it->second.last_used = frame_;
  return it->second;
}

RenderedText TextCache::make(const engine::Text& text, engine::Vec2 box, float scale, float text_scale, int exact_px) {
  RenderedText out;
  LaidOutText laid = lay_out_text(fonts_, text, box, scale, text_scale, exact_px);
  if (!laid.surface) return out;
  out.texture.reset(SDL_CreateTextureFromSurface(&renderer_, laid.surface.get()));
  if (out.texture) SDL_SetTextureBlendMode(out.texture.get(), SDL_BLENDMODE_BLEND);
  out.width = laid.surface->w;
  out.height = laid.surface->h;
  out.size = laid.size;
  out.serial = serial_.take();
  if (const int outline = outline_pixels(text, scale); outline > 0) {
    if (SurfacePtr edge = outline_text(fonts_, text, box, scale, laid.size, outline)) {
      out.outline.reset(SDL_CreateTextureFromSurface(&renderer_, edge.get()));
      if (out.outline) SDL_SetTextureBlendMode(out.outline.get(), SDL_BLENDMODE_BLEND);
      out.outline_pixels = outline;
      out.outline_serial = serial_.take();
    }
  }
  return out;
}

void TextCache::end_frame() {
  ++frame_;
  // With 300 frames kept, a label last drawn in frame 10 goes when the count reaches 311.
  std::erase_if(entries_, [&](const auto& kv) { return frame_ - kv.second.last_used > keep_frames_; });
}

}  // namespace bv::frontend::sdl
