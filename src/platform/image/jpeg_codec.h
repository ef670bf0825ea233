#pragma once
// JPEG decoding through libjpeg (libjpeg-turbo), straight to RGBA.
#include <cstdint>
#include <span>

#include "platform/image/image_codec.h"

namespace bv::platform::image {

bool is_jpeg(std::span<const std::uint8_t> bytes);
CodecResult<engine::Bitmap> decode_jpeg(std::span<const std::uint8_t> bytes);

}  // namespace bv::platform::image
