#include "platform/share/screen_capture.h"

#include <algorithm>
#include <cstring>

namespace bv::platform {

RgbPicture lower_left_square(const std::uint8_t* pixels, int width, int height, int pitch, int bytes_per_pixel,
                             int size) {
  RgbPicture out{size, size, std::vector<std::uint8_t>(static_cast<std::size_t>(size) * size * 3, 0)};
  const int columns = std::min(width, size);
  // Row r of the square (from its top) is frame row height - size + r; above the frame it stays black.
  for (int r = std::max(0, size - height); r < size; ++r) {
    const std::uint8_t* src = pixels + static_cast<std::ptrdiff_t>(height - size + r) * pitch;
    std::uint8_t* dst = out.rgb.data() + static_cast<std::size_t>(r) * size * 3;
    if (bytes_per_pixel == 3) {
      std::memcpy(dst, src, static_cast<std::size_t>(columns) * 3);
      continue;
    }
    for (int x = 0; x < columns; ++x) {
      std::memcpy(dst + x * 3, src + static_cast<std::ptrdiff_t>(x) * bytes_per_pixel, 3);
    }
  }
  return out;
}

}  // namespace bv::platform
