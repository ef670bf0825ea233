#include "engine/sprites.h"

namespace bv::engine {

SpriteRef Sprites::get(std::string_view path) {
  const std::string key(path);
  if (auto it = cache_.find(key); it != cache_.end()) return it->second;
  Texture bitmap = loader_ ? loader_(path) : nullptr;
  SpriteRef sprite = bitmap ? std::make_shared<Sprite>(Sprite{key, std::move(bitmap)}) : nullptr;
  cache_.emplace(key, sprite);
  return sprite;
}

}  // namespace bv::engine
