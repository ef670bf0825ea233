#pragma once
// The one clock every wait, tween and countdown reads. The frame loop advances it by each
// frame's duration: real time in the window, fixed virtual steps in headless runs and tests.
#include <cstdint>

namespace bv::engine {

class Clock {
 public:
  // Seconds since the scene started, as of the current frame.
  [[nodiscard]] double now() const { return now_; }
  // Duration of the current frame in seconds.
  [[nodiscard]] double delta() const { return delta_; }
  [[nodiscard]] std::uint64_t frame() const { return frame_; }

  void advance(double seconds) {
    delta_ = seconds < 0 ? 0 : seconds;
    now_ += delta_;
    ++frame_;
  }

 private:
  double now_ = 0;
  double delta_ = 0;
  std::uint64_t frame_ = 0;
};

// Waits compare against the clock with this tolerance so that fixed steps that sum to a
// wait's length (120 steps of 1/60 s for 2 s) resume on that frame despite rounding.
inline constexpr double kTimeEpsilon = 1e-9;

}  // namespace bv::engine
