#pragma once
// Sprites of the packaged resources, loaded once by resource path ("Button/sound_on").
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>

#include "engine/bitmap.h"
#include "engine/decode_job.h"

namespace bv::engine {

class Sprites {
 public:
  // Reads the picture at a resource path; returns null when there is none.
  using Loader = std::function<Texture(std::string_view path)>;

  // Tells whether a picture exists at a path without decoding it.
  using Probe = std::function<bool(std::string_view path)>;

  explicit Sprites(Loader loader) : loader_(std::move(loader)) {}
  // With a probe, sprites are decoded when first drawn instead of when first asked for.
  void set_probe(Probe probe) { probe_ = std::move(probe); }
  // Decodes `sprite` ahead of its first drawing on a thread of its own, in the order asked for
  // (the loader must then be safe to call from that thread).
  void decode_ahead(const SpriteRef& sprite);
  // Decodes ahead, the same way, every sprite asked for so far that is not decoded yet.
  void decode_all_ahead();

  // The sprite at `path`, or null when the resources hold no such picture.
  SpriteRef get(std::string_view path);

 private:
  Loader loader_;
  Probe probe_;
  std::unique_ptr<BackgroundDecoder> decoder_;
  std::unordered_map<std::string, SpriteRef> cache_;
};

class Node;

// Decodes ahead the pictures of what is shown below `root`: the first frame then finds them
// ready (or nearly) while the window opens.
void decode_shown_sprites(Node& root, Sprites& sprites);

}  // namespace bv::engine
