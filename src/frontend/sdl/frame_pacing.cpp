#include "frontend/sdl/frame_pacing.h"

#include <algorithm>
#include <cmath>

namespace bv::frontend::sdl {

double frame_step(double elapsed, double slept) { return std::clamp(elapsed, 0.0, kMaxFrameStep + std::max(0.0, slept)); }

int wait_before_next_frame(bool busy, double spent_in_frame, double now, double next_wake, int cap_ms) {
  if (busy) return std::max(0, static_cast<int>(std::floor((kFrameInterval - spent_in_frame) * 1000)));
  if (next_wake < 0) return cap_ms;
  // Round up so that the frame after the wait is at or past the wake time.
  const double ms = std::ceil((next_wake - now) * 1000);
  return static_cast<int>(std::clamp(ms, 0.0, static_cast<double>(cap_ms)));
}

}  // namespace bv::frontend::sdl
