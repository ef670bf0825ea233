/*
 * Makes SDL textures from bitmaps and keeps up to two for each picture: one at full size and one
 * at the size it is shown at. TextureCache::get tries the fitted one first and falls back to the
 * full one; either goes through texture_of, which picks the pixel format. A new serial marks each
 * texture made, and end_frame clears out entries that are no longer used.
 */
#include "frontend/sdl/texture_cache.h"

namespace bv::frontend::sdl {
namespace {

bool opaque_target(Uint32 format) {
  // XRGB8888 passes, with 4 bytes and no alpha; RGB565 has 2 bytes and does not.
  return format != SDL_PIXELFORMAT_UNKNOWN && SDL_BYTESPERPIXEL(format) == 4 && !SDL_ISPIXELFORMAT_ALPHA(format) &&
         !SDL_ISPIXELFORMAT_INDEXED(format) && !SDL_ISPIXELFORMAT_FOURCC(format);
}

// A texture of `format` holding the pixels: copied when they are in that format, else
// converted as they are written. Null when that fails.
TexturePtr filled_texture(SDL_Renderer& renderer, Uint32 format, int width, int height, const void* pixels, int pitch,
                          Uint32 source) {
  if (source == format) {
    TexturePtr t(SDL_CreateTexture(&renderer, format, SDL_TEXTUREACCESS_STATIC, width, height));
    if (!t || SDL_UpdateTexture(t.get(), nullptr, pixels, pitch) != 0) return nullptr;
    return t;
  }
  // Only a streaming texture can be locked, which lets the conversion write straight into its
  // memory. The target pitch comes from SDL and may exceed width * 4.
  TexturePtr t(SDL_CreateTexture(&renderer, format, SDL_TEXTUREACCESS_STREAMING, width, height));
  void* target = nullptr;
  int target_pitch = 0;
  if (!t || SDL_LockTexture(t.get(), nullptr, &target, &target_pitch) != 0) return nullptr;
  const int converted = SDL_ConvertPixels(width, height, source, pixels, pitch, format, target, target_pitch);
  // Unlocked before the result is looked at, so a failed conversion does not leave the texture
  // locked.
  SDL_UnlockTexture(t.get());
  return converted == 0 ? std::move(t) : nullptr;
}

// Pixels of `source` format in a texture: an opaque picture in `format` when that is a 32-bit
// format without alpha, other pictures in RGBA. Null when that fails.
TexturePtr texture_of(SDL_Renderer& renderer, int width, int height, const void* pixels, int pitch, Uint32 source,
                      bool opaque, Uint32 format) {
  TexturePtr t;
  if (opaque && opaque_target(format)) t = filled_texture(renderer, format, width, height, pixels, pitch, source);
  // Also the second try for an opaque picture whose texture in the target's format could not be
  // made.
  if (!t) t = filled_texture(renderer, SDL_PIXELFORMAT_RGBA32, width, height, pixels, pitch, source);
  if (t) SDL_SetTextureScaleMode(t.get(), SDL_ScaleModeLinear);
  return t;
}

bool whole(const engine::Bitmap& bitmap) {
  // The cast comes first so that the product is computed in size_t and does not overflow int. A 3
  // by 2 bitmap needs 24 bytes.
  return bitmap.width > 0 && bitmap.height > 0 &&
         bitmap.rgba.size() >= static_cast<std::size_t>(bitmap.width) * bitmap.height * 4;
}

}  // namespace

TexturePtr make_texture(SDL_Renderer& renderer, const engine::Bitmap& bitmap, Uint32 target_format) {
  if (!whole(bitmap)) return nullptr;
  return texture_of(renderer, bitmap.width, bitmap.height, bitmap.rgba.data(), bitmap.width * 4, SDL_PIXELFORMAT_RGBA32,
                    bitmap.opaque, target_format);
}

TexturePtr make_fitted_texture(SDL_Renderer& renderer, const engine::Bitmap& bitmap, SDL_Point size, Uint32 target_format) {
  const SurfacePtr scaled = scale_picture(bitmap, size);
  if (!scaled) return nullptr;
  return texture_of(renderer, size.x, size.y, scaled->pixels, scaled->pitch, SDL_PIXELFORMAT_RGBA32, bitmap.opaque,
                    target_format);
}

bool TextureCache::fits(const engine::Bitmap& bitmap, SDL_Point shown, const Entry& e) const {
  constexpr int kMostSizes = 4;
  if (!fit_pictures_ || shown.x <= 0 || shown.y <= 0) return false;
  if (shown.x >= bitmap.width || shown.y >= bitmap.height) return false;  // only ever smaller
  // The current fitted size stays usable at the limit. After 100, 90, 80 and 70 pixels wide, a
  // fifth size gets the full texture, and so does a later return to 70, as the fitted one is gone
  // by then.
  return (e.fitted && same_size(e.fitted_size, shown)) || e.fits < kMostSizes;
}

CachedTexture TextureCache::get(const engine::Texture& bitmap, SDL_Point shown) {
  if (!bitmap) return {};
  auto it = entries_.find(bitmap.get());
  // A freed bitmap's address can be reused by a new one: the weak key tells them apart.
  if (it != entries_.end() && it->second.bitmap.lock() != bitmap) {
    entries_.erase(it);
    it = entries_.end();
  }
  if (it == entries_.end()) {
    Entry fresh;
    fresh.bitmap = bitmap;
    it = entries_.emplace(bitmap.get(), std::move(fresh)).first;
  }
  Entry& e = it->second;
  e.last_used = frame_;
  if (fits(*bitmap, shown, e)) {
    if (!e.fitted || !same_size(e.fitted_size, shown)) {
      // A picture fitted ahead brings its own pixel format, so that is passed on rather than RGBA.
      const SurfacePtr ahead = ahead_ ? ahead_->take(bitmap.get(), shown) : nullptr;
      e.fitted = ahead ? texture_of(renderer_, shown.x, shown.y, ahead->pixels, ahead->pitch, ahead->format->format,
                                    bitmap->opaque, target_format_)
                       : make_fitted_texture(renderer_, *bitmap, shown, target_format_);
      // Recorded even when no texture came out: a failure counts as one of the sizes, so retries
      // end after four and the full texture serves meanwhile.
      e.fitted_size = shown;
      e.fitted_serial = serial_.take();
      ++e.fits;
    }
    if (e.fitted) return {e.fitted.get(), e.fitted_serial, bitmap->opaque};
  }
  e.fitted.reset();
  if (!e.texture) {
    e.texture = make_texture(renderer_, *bitmap, target_format_);
    if (!e.texture) return {};
    e.serial = serial_.take();
  }
  return {e.texture.get(), e.serial, bitmap->opaque};
}

void TextureCache::end_frame() {
  ++frame_;
  std::erase_if(entries_, [&](const auto& kv) {
    return kv.second.bitmap.expired() || frame_ - kv.second.last_used > keep_frames_;
  });
}

}  // namespace bv::frontend::sdl
