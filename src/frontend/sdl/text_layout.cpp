#include "frontend/sdl/text_layout.h"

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

SurfacePtr render_at(FontCache& fonts, const engine::Text& text, int size, int box_w) {
  TTF_Font* font = fonts.get(text.font, size);
  if (!font) return nullptr;
  TTF_SetFontWrappedAlign(font, wrapped_align(text.align));
  const SDL_Color white{255, 255, 255, 255};
  // Width 0 breaks lines only at newlines.
  const Uint32 wrap = text.wrap && box_w > 0 ? static_cast<Uint32>(box_w) : 0;
  return SurfacePtr(TTF_RenderUTF8_Blended_Wrapped(font, text.text.c_str(), white, wrap));
}

}  // namespace

SurfacePtr outline_text(FontCache& fonts, const engine::Text& text, engine::Vec2 box, float scale, int size, int outline) {
  TTF_Font* font = fonts.get(text.font, size);
  if (!font || text.text.empty() || outline <= 0) return nullptr;
  // The font is shared with every label of its size: its outline is set for this one only.
  TTF_SetFontOutline(font, outline);
  // The outline is 2 * outline pixels wider than the glyphs: wrapped at the glyphs' width, a
  // line that just fits broke in two and its outline no longer lay under it.
  const int box_w = text_pixels(text, box, scale).box_w;
  SurfacePtr surface = render_at(fonts, text, size, box_w > 0 ? box_w + 2 * outline : 0);
  TTF_SetFontOutline(font, 0);
  return surface;
}

TextPixels text_pixels(const engine::Text& text, engine::Vec2 box, float scale, float text_scale) {
  const auto px = [scale](float units) { return static_cast<int>(std::lround(units * scale)); };
  // Larger text shrinks back as far as the label's own size when it has no smallest size.
  const int least = text.min_size > 0 ? text.min_size : text_scale > 1 ? text.size : 0;
  return {std::max(1, px(static_cast<float>(text.size) * text_scale)), least > 0 ? std::max(1, px(static_cast<float>(least))) : 0,
          px(std::max(0.0f, box.x - 2.0f * static_cast<float>(text.inset))), px(box.y)};
}

LaidOutText lay_out_text(FontCache& fonts, const engine::Text& text, engine::Vec2 box, float scale, float text_scale,
                         int exact_px) {
  TextPixels p = text_pixels(text, box, scale, text_scale);
  LaidOutText out;
  if (text.text.empty()) return out;
  if (exact_px > 0) {
    p.size = exact_px;
    p.min_size = 0;
  }
  int size = p.size;
  SurfacePtr surface = render_at(fonts, text, size, p.box_w);
  if (surface && p.min_size > 0 && p.min_size < size && !fits(surface.get(), p.box_w, p.box_h)) {
    // The largest size that fits, found by halving; the smallest allowed when none fits.
    int lo = p.min_size, hi = size - 1;
    SurfacePtr best;
    int best_size = p.min_size;
    while (lo <= hi) {
      const int mid = (lo + hi) / 2;
      SurfacePtr s = render_at(fonts, text, mid, p.box_w);
      if (fits(s.get(), p.box_w, p.box_h)) {
        best = std::move(s);
        best_size = mid;
        lo = mid + 1;
      } else {
        hi = mid - 1;
      }
    }
    size = best_size;
    surface = best ? std::move(best) : render_at(fonts, text, size, p.box_w);
  }
  out.fits = fits(surface.get(), p.box_w, p.box_h);
  out.surface = std::move(surface);
  out.size = size;
  return out;
}

}  // namespace bv::frontend::sdl
