#pragma once
// The screen capture the share asks of its front end. The pixels are copied while the frame is
// drawn, on the frame thread, so what is captured is exactly the frame that was shown.
#include <cstdint>
#include <optional>
#include <vector>

namespace bv::platform {

// 24-bit RGB, rows top to bottom, no alpha.
struct RgbPicture {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> rgb;
};

class ScreenCapture {
 public:
  virtual ~ScreenCapture() = default;
  // Asks that the next frame drawn be kept: the square of `size` pixels from the screen's
  // lower-left corner.
  virtual void request(int size) = 0;
  // The kept square once that frame has been drawn; none before, or when it could not be read.
  virtual std::optional<RgbPicture> take() = 0;
};

// What a front end fills from its draw: it asks `wanted()` while drawing a frame and, when a
// size is wanted, hands that frame's square to `keep`. Frame thread only.
class FrameGrab : public ScreenCapture {
 public:
  void request(int size) override {
    wanted_ = size;
    kept_.reset();
  }
  std::optional<RgbPicture> take() override {
    auto out = std::move(kept_);
    kept_.reset();
    return out;
  }
  [[nodiscard]] std::optional<int> wanted() const { return wanted_; }
  void keep(std::optional<RgbPicture> picture) {
    kept_ = std::move(picture);
    wanted_.reset();
  }

 private:
  std::optional<int> wanted_;
  std::optional<RgbPicture> kept_;
};

// The square of `size` pixels from the lower-left corner of a frame whose rows run top to
// bottom, `bytes_per_pixel` 3 (RGB) or 4 (RGBA; alpha dropped). What lies outside the frame is
// black.
[[nodiscard]] RgbPicture lower_left_square(const std::uint8_t* pixels, int width, int height, int pitch,
                                           int bytes_per_pixel, int size);

}  // namespace bv::platform
