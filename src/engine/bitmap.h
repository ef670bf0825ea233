#pragma once
// Decoded pictures: what sprites and raw-image textures hold.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace bv::engine {

// RGBA, 8 bits per channel, rows top to bottom.
struct Bitmap {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> rgba;
};

using Texture = std::shared_ptr<const Bitmap>;

// A picture of the packaged resources, named by its resource path ("Button/sound_on").
struct Sprite {
  std::string path;
  Texture bitmap;
};

using SpriteRef = std::shared_ptr<const Sprite>;

}  // namespace bv::engine
