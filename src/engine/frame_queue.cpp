/*
 * Guards the posted list and the waker with one mutex, yet runs both outside it, so either may
 * post again without deadlock.
 */
#include "engine/frame_queue.h"

#include <utility>

namespace bv::engine {

void FrameQueue::post(std::function<void()> work) {
  std::function<void()> wake;
  {
    const std::lock_guard lock(mutex_);
    posted_.push_back(std::move(work));
    // Copied under the lock, since set_waker may replace waker_ meanwhile.
    wake = waker_;
  }
  if (wake) wake();
}

void FrameQueue::set_waker(std::function<void()> waker) {
  const std::lock_guard lock(mutex_);
  waker_ = std::move(waker);
}

void FrameQueue::run_posted() {
  std::vector<std::function<void()>> ready;
  {
    const std::lock_guard lock(mutex_);
    ready.swap(posted_);
  }
  for (auto& work : ready) work();
}

bool FrameQueue::empty() const {
  const std::lock_guard lock(mutex_);
  return posted_.empty();
}

}  // namespace bv::engine
