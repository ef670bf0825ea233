#pragma once
// Runs a scene without a window. The virtual clock advances in fixed steps, so a 2-second wait
// costs microseconds and every timing is reproducible; the realtime clock gives each frame the
// wall time that passed since the previous one, for runs that wait on real transfers.
#include <chrono>
#include <cstdint>
#include <functional>

#include "engine/scene.h"

namespace bv::frontend::headless {

struct RunnerOptions {
  double step = 1.0 / 60.0;  // seconds per frame on the virtual clock
  bool realtime = false;
};

class HeadlessRunner {
 public:
  using WallClock = std::chrono::steady_clock;

  explicit HeadlessRunner(engine::Scene& scene, RunnerOptions options = {});

  [[nodiscard]] engine::Scene& scene() const { return scene_; }
  [[nodiscard]] bool realtime() const { return options_.realtime; }
  [[nodiscard]] double step() const { return options_.step; }

  // One frame: a fixed step, or (realtime) the wall time since the last frame and a ~1 ms pause.
  void frame();
  void frames(std::int64_t n);
  // Virtual: as many fixed steps as make up `seconds` (2.0 s at 1/60 s = 120 frames).
  // Realtime: frames until that much wall time has passed.
  void advance(double seconds);
  // Runs frames until `done` holds; gives up after `timeout` of wall time. Checks `done`
  // before the first frame, so a condition that already holds runs no frame.
  bool run_until(const std::function<bool()>& done, std::chrono::duration<double> timeout);

 private:
  void yield_when_idle();

  engine::Scene& scene_;
  RunnerOptions options_;
  WallClock::time_point last_frame_;
  WallClock::time_point busy_since_;
};

}  // namespace bv::frontend::headless
