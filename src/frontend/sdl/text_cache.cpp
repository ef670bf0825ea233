#include "frontend/sdl/text_cache.h"

#include "frontend/sdl/text_layout.h"

namespace bv::frontend::sdl {

const RenderedText& TextCache::get(const engine::Text& text, engine::Vec2 box, float scale, float text_scale) {
  const TextPixels p = text_pixels(text, box, scale, text_scale);
  Key key{text.font, text.text, p.size, p.min_size, text.wrap, static_cast<int>(text.align), p.box_w, p.box_h};
  auto it = entries_.find(key);
  if (it == entries_.end()) it = entries_.emplace(std::move(key), make(text, box, scale, text_scale)).first;
  it->second.last_used = frame_;
  return it->second;
}

RenderedText TextCache::make(const engine::Text& text, engine::Vec2 box, float scale, float text_scale) {
  RenderedText out;
  LaidOutText laid = lay_out_text(fonts_, text, box, scale, text_scale);
  if (!laid.surface) return out;
  out.texture.reset(SDL_CreateTextureFromSurface(&renderer_, laid.surface.get()));
  if (out.texture) SDL_SetTextureBlendMode(out.texture.get(), SDL_BLENDMODE_BLEND);
  out.width = laid.surface->w;
  out.height = laid.surface->h;
  out.size = laid.size;
  out.serial = serial_.take();
  return out;
}

void TextCache::end_frame() {
  ++frame_;
  std::erase_if(entries_, [&](const auto& kv) { return frame_ - kv.second.last_used > keep_frames_; });
}

}  // namespace bv::frontend::sdl
