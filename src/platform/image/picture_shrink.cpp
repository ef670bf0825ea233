/*
 * Reduces a picture by averaging while its rows come in. The constructor maps source columns to
 * boxes, add_row adds pixels to the sums of their box in whatever order the rows arrive, and
 * finish divides the sums. Each source pixel should be added once, as a repeated one would weigh
 * double.
 */
#include "platform/image/picture_shrink.h"

#include <algorithm>

namespace bv::platform::image {

FittedSize fitted_size(int width, int height, int max_side) {
  if (max_side <= 0 || (width <= max_side && height <= max_side)) return {width, height};
  // The product is taken in 64 bits and before the division: 4000 x 3000 with max_side 1000 gives
  // 1000 x 750, and a side that would come to 0 becomes 1.
  const auto scaled = [max_side](int side, int longest) {
    return std::max(1, static_cast<int>(static_cast<std::int64_t>(side) * max_side / longest));
  };
  const int longest = std::max(width, height);
  return {scaled(width, longest), scaled(height, longest)};
}

PictureShrink::PictureShrink(int source_width, int source_height, FittedSize to)
    : source_width_(source_width), source_height_(source_height), to_(to),
      column_box_(static_cast<std::size_t>(source_width)),
      sums_(static_cast<std::size_t>(to.width) * static_cast<std::size_t>(to.height) * 4),
      counts_(static_cast<std::size_t>(to.width) * static_cast<std::size_t>(to.height)) {
  for (int x = 0; x < source_width; ++x)
    column_box_[static_cast<std::size_t>(x)] = static_cast<int>(static_cast<std::int64_t>(x) * to.width / source_width);
}

void PictureShrink::add_row(int y, const std::uint8_t* rgba, int x0, int step, int count) {
  if (y < 0 || y >= source_height_) return;
  // Row 7 of 10, shrunk to 4 rows, lands in box row 7 * 4 / 10 = 2.
  const auto box_row = static_cast<std::size_t>(static_cast<std::int64_t>(y) * to_.height / source_height_) *
                       static_cast<std::size_t>(to_.width);
  for (int i = 0; i < count; ++i) {
    const int x = x0 + i * step;
    if (x >= source_width_) break;
    const std::size_t box = box_row + static_cast<std::size_t>(column_box_[static_cast<std::size_t>(x)]);
    const std::uint8_t* p = rgba + static_cast<std::size_t>(i) * 4;
    std::uint64_t* sum = &sums_[box * 4];
    sum[0] += static_cast<std::uint64_t>(p[0]) * p[3];
    sum[1] += static_cast<std::uint64_t>(p[1]) * p[3];
    sum[2] += static_cast<std::uint64_t>(p[2]) * p[3];
    sum[3] += p[3];
    ++counts_[box];
  }
}

engine::Bitmap PictureShrink::finish(bool opaque) const {
  engine::Bitmap out{to_.width, to_.height, std::vector<std::uint8_t>(counts_.size() * 4), opaque};
  for (std::size_t box = 0; box < counts_.size(); ++box) {
    const std::uint64_t* sum = &sums_[box * 4];
    std::uint8_t* p = &out.rgba[box * 4];
    if (counts_[box] == 0 || sum[3] == 0) continue;  // fully clear (or never reached): stays 0
    // Adding half the divisor rounds to nearest. An opaque red pixel and a clear one give red
    // 65025 / 255 = 255, undimmed, and alpha (255 + 1) / 2 = 128.
    for (int c = 0; c < 3; ++c) p[c] = static_cast<std::uint8_t>((sum[c] + sum[3] / 2) / sum[3]);
    p[3] = static_cast<std::uint8_t>((sum[3] + counts_[box] / 2) / counts_[box]);
  }
  return out;
}

}  // namespace bv::platform::image
