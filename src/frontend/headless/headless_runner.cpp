#include "frontend/headless/headless_runner.h"

#include <cmath>
#include <stdexcept>
#include <thread>

namespace bv::frontend::headless {

namespace {
constexpr auto kPause = std::chrono::milliseconds(1);
// Fixed steps that sum to a length within this fraction of a step count as reaching it.
constexpr double kStepTolerance = 1e-6;
}  // namespace

HeadlessRunner::HeadlessRunner(engine::Scene& scene, RunnerOptions options)
    : scene_(scene), options_(options), last_frame_(WallClock::now()), busy_since_(last_frame_) {
  if (!(options_.step > 0) || !std::isfinite(options_.step)) throw std::invalid_argument("frame step must be a positive number of seconds");
}

void HeadlessRunner::frame() {
  if (!options_.realtime) {
    scene_.frame(options_.step);
    return;
  }
  const auto now = WallClock::now();
  const double dt = std::chrono::duration<double>(now - last_frame_).count();
  last_frame_ = now;
  scene_.frame(dt);
  std::this_thread::sleep_for(kPause);
}

void HeadlessRunner::frames(std::int64_t n) {
  for (std::int64_t i = 0; i < n; ++i) frame();
}

void HeadlessRunner::advance(double seconds) {
  if (!(seconds > 0)) return;
  if (options_.realtime) {
    const auto end = WallClock::now() + std::chrono::duration_cast<WallClock::duration>(std::chrono::duration<double>(seconds));
    // Until a frame has seen the end, so the scene's clock covers the whole span.
    while (last_frame_ < end) frame();
    return;
  }
  const auto n = static_cast<std::int64_t>(std::ceil(seconds / options_.step - kStepTolerance));
  frames(n);
}

bool HeadlessRunner::run_until(const std::function<bool()>& done, std::chrono::duration<double> timeout) {
  if (done()) return true;
  const auto deadline = WallClock::now() + std::chrono::duration_cast<WallClock::duration>(timeout);
  busy_since_ = WallClock::now();
  while (WallClock::now() < deadline) {
    frame();
    if (done()) return true;
    if (!options_.realtime) yield_when_idle();
  }
  return false;
}

// Virtual frames cost microseconds; a wait on a background transfer would otherwise spin a
// core. A scene with nothing moving and nothing scheduled can only change from outside, so it
// pauses after every frame; a busy one pauses ~1 ms for every ~1 ms of stepping.
void HeadlessRunner::yield_when_idle() {
  const auto now = WallClock::now();
  const bool idle = !scene_.animating() && scene_.next_wake() < 0;
  if (idle || now - busy_since_ >= kPause) {
    std::this_thread::sleep_for(kPause);
    busy_since_ = WallClock::now();
  }
}

}  // namespace bv::frontend::headless
