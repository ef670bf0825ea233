#include "frontend/sdl/texture_cache.h"

namespace bv::frontend::sdl {

namespace {

bool opaque_target(Uint32 format) {
  return format != SDL_PIXELFORMAT_UNKNOWN && SDL_BYTESPERPIXEL(format) == 4 && !SDL_ISPIXELFORMAT_ALPHA(format) &&
         !SDL_ISPIXELFORMAT_INDEXED(format) && !SDL_ISPIXELFORMAT_FOURCC(format);
}

// The bitmap converted into a texture of `format` as it is written; null when that fails.
TexturePtr converted_texture(SDL_Renderer& renderer, const engine::Bitmap& bitmap, Uint32 format) {
  TexturePtr t(SDL_CreateTexture(&renderer, format, SDL_TEXTUREACCESS_STREAMING, bitmap.width, bitmap.height));
  void* pixels = nullptr;
  int pitch = 0;
  if (!t || SDL_LockTexture(t.get(), nullptr, &pixels, &pitch) != 0) return nullptr;
  const int converted = SDL_ConvertPixels(bitmap.width, bitmap.height, SDL_PIXELFORMAT_RGBA32, bitmap.rgba.data(),
                                          bitmap.width * 4, format, pixels, pitch);
  SDL_UnlockTexture(t.get());
  if (converted != 0) return nullptr;
  SDL_SetTextureScaleMode(t.get(), SDL_ScaleModeLinear);
  return t;
}

}  // namespace

TexturePtr make_texture(SDL_Renderer& renderer, const engine::Bitmap& bitmap, Uint32 target_format) {
  if (bitmap.width <= 0 || bitmap.height <= 0) return nullptr;
  if (bitmap.rgba.size() < static_cast<std::size_t>(bitmap.width) * bitmap.height * 4) return nullptr;
  if (bitmap.opaque && opaque_target(target_format)) {
    if (TexturePtr t = converted_texture(renderer, bitmap, target_format)) return t;
  }
  TexturePtr t(SDL_CreateTexture(&renderer, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, bitmap.width, bitmap.height));
  if (!t) return nullptr;
  SDL_UpdateTexture(t.get(), nullptr, bitmap.rgba.data(), bitmap.width * 4);
  SDL_SetTextureScaleMode(t.get(), SDL_ScaleModeLinear);
  return t;
}

CachedTexture TextureCache::get(const engine::Texture& bitmap) {
  if (!bitmap) return {};
  auto it = entries_.find(bitmap.get());
  // A freed bitmap's address can be reused by a new one: the weak key tells them apart.
  if (it != entries_.end() && it->second.bitmap.lock() != bitmap) {
    entries_.erase(it);
    it = entries_.end();
  }
  if (it == entries_.end()) {
    TexturePtr t = make_texture(renderer_, *bitmap, target_format_);
    if (!t) return {};
    it = entries_.emplace(bitmap.get(), Entry{bitmap, std::move(t), serial_.take(), frame_}).first;
  }
  it->second.last_used = frame_;
  return {it->second.texture.get(), it->second.serial, bitmap->opaque};
}

void TextureCache::end_frame() {
  ++frame_;
  std::erase_if(entries_, [&](const auto& kv) {
    return kv.second.bitmap.expired() || frame_ - kv.second.last_used > keep_frames_;
  });
}

}  // namespace bv::frontend::sdl
