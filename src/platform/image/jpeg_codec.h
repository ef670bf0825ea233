#pragma once
// JPEG decoding through libjpeg (libjpeg-turbo), straight to RGBA.
#include <cstdint>
#include <span>

#include "platform/image/image_codec.h"

namespace bv::platform::image {

bool is_jpeg(std::span<const std::uint8_t> bytes);
// A picture larger than `max_side` (0: any size) is decoded reduced and shrunk to fit it.
CodecResult<engine::Bitmap> decode_jpeg(std::span<const std::uint8_t> bytes, int max_side = 0);

}  // namespace bv::platform::image
