#pragma once
// Turns encoded picture bytes (PNG, JPEG) into RGBA bitmaps and bitmaps into PNG bytes.
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "engine/bitmap.h"

namespace bv::platform {

// A value or the reason there is none.
template <class T>
struct CodecResult {
  std::optional<T> value;
  std::string error;
  bool shrunk = false;  // a picture decoded smaller than it is, to fit
  explicit operator bool() const { return value.has_value(); }
};

class ImageCodec {
 public:
  virtual ~ImageCodec() = default;
  // Decodes PNG or JPEG bytes (the kind is read from the bytes, not from a name).
  [[nodiscard]] virtual CodecResult<engine::Bitmap> decode(std::span<const std::uint8_t> bytes) const = 0;
  // The same, a picture larger than `max_side` on a side shrunk to fit it (keeping its aspect)
  // while it is decoded, so that its full size is never held.
  [[nodiscard]] virtual CodecResult<engine::Bitmap> decode_fitting(std::span<const std::uint8_t> bytes, int max_side) const = 0;
  [[nodiscard]] virtual CodecResult<std::vector<std::uint8_t>> encode_png(const engine::Bitmap& bitmap) const = 0;
};

// The codec on libpng and libjpeg. Safe to use from any thread; needs no display.
std::unique_ptr<ImageCodec> make_image_codec();

}  // namespace bv::platform
