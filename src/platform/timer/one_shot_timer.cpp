/*
 * A worker thread waits on a condition variable until the interval passes or the destructor sets
 * stopping_. The mutex guards both flags.
 */
#include "platform/timer/one_shot_timer.h"

namespace bv::platform {

OneShotTimer::OneShotTimer(std::chrono::milliseconds interval, std::function<void()> elapsed)
    : elapsed_(std::move(elapsed)), worker_([this, interval] { run(interval); }) {}

OneShotTimer::~OneShotTimer() {
  {
    const std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  wake_.notify_all();
  worker_.join();
}

void OneShotTimer::run(std::chrono::milliseconds interval) {
  std::unique_lock lock(mutex_);
  if (wake_.wait_for(lock, interval, [this] { return stopping_; })) return;
  fired_ = true;
  // Released first so that the handler can call fired() without deadlock.
  lock.unlock();
  if (elapsed_) elapsed_();
}

bool OneShotTimer::fired() const {
  const std::lock_guard lock(mutex_);
  return fired_;
}

}  // namespace bv::platform
