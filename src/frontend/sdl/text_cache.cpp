#include "frontend/sdl/text_cache.h"

#include <algorithm>
#include <cmath>

namespace bv::frontend::sdl {
namespace {

int wrapped_align(engine::TextAlign align) {
  switch (align) {
    case engine::TextAlign::left: return TTF_WRAPPED_ALIGN_LEFT;
    case engine::TextAlign::center: return TTF_WRAPPED_ALIGN_CENTER;
    case engine::TextAlign::right: return TTF_WRAPPED_ALIGN_RIGHT;
  }
  return TTF_WRAPPED_ALIGN_CENTER;
}

bool fits(const SDL_Surface* s, int box_w, int box_h) { return s && s->w <= box_w && s->h <= box_h; }

}  // namespace

const RenderedText& TextCache::get(const engine::Text& text, engine::Vec2 box, float scale) {
  const auto px = [scale](float units) { return static_cast<int>(std::lround(units * scale)); };
  const int box_w = px(box.x), box_h = px(box.y);
  const int size = std::max(1, px(static_cast<float>(text.size)));
  const int min_size = text.min_size > 0 ? std::max(1, px(static_cast<float>(text.min_size))) : 0;
  Key key{text.font, text.text, size, min_size, text.wrap, static_cast<int>(text.align), box_w, box_h};
  auto it = entries_.find(key);
  if (it == entries_.end()) it = entries_.emplace(std::move(key), make(text, size, min_size, box_w, box_h)).first;
  it->second.last_used = frame_;
  return it->second;
}

SurfacePtr TextCache::render_at(const engine::Text& text, int size, int box_w) {
  TTF_Font* font = fonts_.get(text.font, size);
  if (!font) return nullptr;
  TTF_SetFontWrappedAlign(font, wrapped_align(text.align));
  const SDL_Color white{255, 255, 255, 255};
  // Width 0 breaks lines only at newlines.
  const Uint32 wrap = text.wrap && box_w > 0 ? static_cast<Uint32>(box_w) : 0;
  return SurfacePtr(TTF_RenderUTF8_Blended_Wrapped(font, text.text.c_str(), white, wrap));
}

RenderedText TextCache::make(const engine::Text& text, int size, int min_size, int box_w, int box_h) {
  RenderedText out;
  if (text.text.empty()) return out;
  SurfacePtr surface = render_at(text, size, box_w);
  if (surface && min_size > 0 && min_size < size && !fits(surface.get(), box_w, box_h)) {
    // The largest size that fits, found by halving; the smallest allowed when none fits.
    int lo = min_size, hi = size - 1;
    SurfacePtr best;
    int best_size = min_size;
    while (lo <= hi) {
      const int mid = (lo + hi) / 2;
      SurfacePtr s = render_at(text, mid, box_w);
      if (fits(s.get(), box_w, box_h)) {
        best = std::move(s);
        best_size = mid;
        lo = mid + 1;
      } else {
        hi = mid - 1;
      }
    }
    size = best_size;
    surface = best ? std::move(best) : render_at(text, size, box_w);
  }
  if (!surface) return out;
  out.texture.reset(SDL_CreateTextureFromSurface(&renderer_, surface.get()));
  if (out.texture) SDL_SetTextureBlendMode(out.texture.get(), SDL_BLENDMODE_BLEND);
  out.width = surface->w;
  out.height = surface->h;
  out.size = size;
  out.serial = serial_.take();
  return out;
}

void TextCache::end_frame() {
  ++frame_;
  std::erase_if(entries_, [&](const auto& kv) { return frame_ - kv.second.last_used > keep_frames_; });
}

}  // namespace bv::frontend::sdl
