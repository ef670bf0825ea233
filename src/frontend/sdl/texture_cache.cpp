#include "frontend/sdl/texture_cache.h"

namespace bv::frontend::sdl {

TexturePtr make_texture(SDL_Renderer& renderer, const engine::Bitmap& bitmap) {
  if (bitmap.width <= 0 || bitmap.height <= 0) return nullptr;
  if (bitmap.rgba.size() < static_cast<std::size_t>(bitmap.width) * bitmap.height * 4) return nullptr;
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
    TexturePtr t = make_texture(renderer_, *bitmap);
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
