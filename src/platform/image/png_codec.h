#pragma once
// PNG through libpng's simplified interface.
#include <cstdint>
#include <span>
#include <vector>

#include "platform/image/image_codec.h"

namespace bv::platform::image {

bool is_png(std::span<const std::uint8_t> bytes);
// A picture larger than `max_side` (0: any size) is shrunk to fit while it is read, row by row.
CodecResult<engine::Bitmap> decode_png(std::span<const std::uint8_t> bytes, int max_side = 0);
CodecResult<std::vector<std::uint8_t>> encode_png(const engine::Bitmap& bitmap);
// 24-bit RGB (rows top to bottom, no alpha) into a PNG of that colour type.
CodecResult<std::vector<std::uint8_t>> encode_png_rgb(int width, int height, std::span<const std::uint8_t> rgb);

}  // namespace bv::platform::image
