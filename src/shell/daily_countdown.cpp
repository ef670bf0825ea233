// The VIP cool-down: the daily-timer record's `diff` counted down once a second, one countdown
// at a time.
#include "engine/node.h"
#include "shell/daily_rewards.h"
#include "session/session.h"
#include "shell/director.h"

namespace bv {

void DailyRewards::StartTimer() { TimeUpdate(); }

engine::Pending<bool> DailyRewards::TimeUpdate() {
  engine::Pending<bool> done;
  node().start(count_down(++countdown_, done));
  return done;
}

engine::Routine DailyRewards::count_down(std::uint64_t generation, engine::Pending<bool> done) {
  // The first decrement happens at once, then one per second.
  while (generation == countdown_) {
    auto& timer = session(scene()).state.dailyTimer.edit();
    if (!timer) co_return;
    if (timer->diff <= 0) {
      done.set(true);
      co_return;
    }
    --timer->diff;
    co_await engine::seconds(1.0);
  }
}

void Timer::StartTimer(engine::Scene& scene) {
  if (DailyRewards* rewards = DailyRewards::Instance(scene)) rewards->StartTimer();
}

engine::Pending<bool> Timer::TimeUpdate(engine::Scene& scene) {
  DailyRewards* rewards = DailyRewards::Instance(scene);
  return rewards ? rewards->TimeUpdate() : engine::Pending<bool>{};
}

}  // namespace bv
