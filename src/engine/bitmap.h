#pragma once
// Decoded pictures: what sprites and raw-image textures hold.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace bv::engine {

// RGBA, 8 bits per channel, rows top to bottom.
struct Bitmap {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> rgba;
  bool opaque = false;  // every alpha is 255, as the file said: drawn without blending
};

using Texture = std::shared_ptr<const Bitmap>;

// A picture of the packaged resources, named by its resource path ("Button/sound_on").
class DecodeJob;

// The picture may be decoded only when it is first drawn (or ahead of that, in the background),
// so a scene of many sprites starts quickly and a headless run that never draws decodes none.
class Sprite {
 public:
  Sprite(std::string path, Texture bitmap) : path(std::move(path)), bitmap_(std::move(bitmap)) {}
  Sprite(std::string path, std::shared_ptr<DecodeJob> decode) : path(std::move(path)), decode_(std::move(decode)) {}

  const std::string path;
  // The decoded picture; null when it could not be decoded. Frame thread only.
  [[nodiscard]] const Texture& bitmap() const;
  // The decode still to be done, if any (for decoding ahead in the background).
  [[nodiscard]] std::weak_ptr<DecodeJob> pending_decode() const { return decode_; }

 private:
  mutable Texture bitmap_;
  mutable std::shared_ptr<DecodeJob> decode_;
};

using SpriteRef = std::shared_ptr<const Sprite>;

}  // namespace bv::engine
