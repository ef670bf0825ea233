#include "engine/sprites.h"

namespace bv::engine {

SpriteRef Sprites::get(std::string_view path) {
  const std::string key(path);
  if (auto it = cache_.find(key); it != cache_.end()) return it->second;
  SpriteRef sprite;
  if (probe_) {
    if (probe_(path)) sprite = std::make_shared<const Sprite>(key, std::function<Texture()>([loader = loader_, key] { return loader ? loader(key) : nullptr; }));
  } else if (Texture bitmap = loader_ ? loader_(path) : nullptr) {
    sprite = std::make_shared<const Sprite>(key, std::move(bitmap));
  }
  cache_.emplace(key, sprite);
  return sprite;
}

}  // namespace bv::engine
