#pragma once
// Sprites of the packaged resources, loaded once by resource path ("Button/sound_on").
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>

#include "engine/bitmap.h"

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

  // The sprite at `path`, or null when the resources hold no such picture.
  SpriteRef get(std::string_view path);

 private:
  Loader loader_;
  Probe probe_;
  std::unordered_map<std::string, SpriteRef> cache_;
};

}  // namespace bv::engine
