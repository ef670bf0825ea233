#pragma once
// Shrinks a picture while it is decoded, row by row, so that a large picture never needs its
// full size in memory: each pixel is added to the box of the smaller picture it falls in, and
// the boxes are averaged (colours weighted by their alpha, so clear pixels lend no colour).
#include <cstdint>
#include <vector>

#include "engine/bitmap.h"

namespace bv::platform::image {

// The size a `width` x `height` picture takes to fit within `max_side` on both sides, keeping
// its aspect (never below 1 pixel); its own size when it fits already or `max_side` is 0.
struct FittedSize {
  int width;
  int height;
};
[[nodiscard]] FittedSize fitted_size(int width, int height, int max_side);

class PictureShrink {
 public:
  PictureShrink(int source_width, int source_height, FittedSize to);
  // `count` RGBA pixels of source row `y`, the first at column `x0`, each `step` columns apart.
  void add_row(int y, const std::uint8_t* rgba, int x0, int step, int count);
  [[nodiscard]] engine::Bitmap finish(bool opaque) const;

 private:
  int source_width_, source_height_;
  FittedSize to_;
  std::vector<int> column_box_;  // the box column of each source column
  std::vector<std::uint64_t> sums_;  // per box: red, green, blue (times alpha), alpha
  std::vector<std::uint32_t> counts_;
};

}  // namespace bv::platform::image
