/*
 * Takes one from the daily-timer record's `diff` each second, and a raised generation number ends
 * the older countdown.
 */
#include "shell/daily_timer_countdown.h"

#include "engine/node.h"
#include "shell/director.h"

namespace bv {

void Timer::StartTimer() { TimeUpdate(); }

engine::Pending<bool> Timer::TimeUpdate() {
  engine::Pending<bool> done;
  // With `diff` at 3 the count reads 2, 1, 0 at seconds 0, 1, 2, and the value turns true at
  // second 3.
  const std::uint64_t generation = ++generation_;
  if (Director* director = Director::Current()) director->node().start(count_down(generation, done));
  return done;
}

engine::Routine Timer::count_down(std::uint64_t generation, engine::Pending<bool> done) {
  // The first decrement happens at once, then one per second.
  while (generation == generation_) {
    auto& timer = Director::dailyTimer;
    if (!timer) co_return;
    if (timer->diff <= 0) {
      done.set(true);
      co_return;
    }
    --timer->diff;
    co_await engine::seconds(1.0);
  }
}

}  // namespace bv
