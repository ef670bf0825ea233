/*
 * Caches sprites by path and, once a probe is set, puts off their decoding to a job that the first
 * drawing or a background decoder runs.
 */
#include "engine/sprites.h"

#include "engine/node.h"

namespace bv::engine {

void Sprites::decode_ahead(const SpriteRef& sprite) {
  if (!sprite) return;
  auto job = sprite->pending_decode();
  if (job.expired()) return;
  if (!decoder_) decoder_ = std::make_unique<BackgroundDecoder>();
  decoder_->push(std::move(job));
}

void Sprites::decode_all_ahead() {
  for (const auto& [path, sprite] : cache_) decode_ahead(sprite);
}

void decode_shown_sprites(Node& root, Sprites& sprites) {
  // A hidden node ends the walk for its whole subtree.
  if (!root.visible()) return;
  if (root.image) sprites.decode_ahead(root.image->sprite);
  for (const auto& child : root.children()) decode_shown_sprites(*child, sprites);
}

SpriteRef Sprites::get(std::string_view path) {
  const std::string key(path);
  if (auto it = cache_.find(key); it != cache_.end()) return it->second;
  SpriteRef sprite;
  if (probe_) {
    if (probe_(path)) {
      // The job may run after this call has returned, so it holds its own copies of the loader and
      // path.
      auto job = std::make_shared<DecodeJob>([loader = loader_, key] { return loader ? loader(key) : nullptr; });
      sprite = std::make_shared<const Sprite>(key, std::move(job));
    }
  } else if (Texture bitmap = loader_ ? loader_(path) : nullptr) {
    sprite = std::make_shared<const Sprite>(key, std::move(bitmap));
  }
  // A missing picture is cached as null too, so its path is not looked up again.
  cache_.emplace(key, sprite);
  return sprite;
}

}  // namespace bv::engine
