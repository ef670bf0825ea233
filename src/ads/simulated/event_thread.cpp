/*
 * Runs queued functions one at a time on its own thread: raise() appends under the mutex and wakes
 * run(), and the destructor sets the stop flag and joins.
 */
#include "ads/simulated/event_thread.h"

namespace bv::ads {

EventThread::EventThread() : thread_([this] { run(); }) {}

EventThread::~EventThread() {
  {
    const std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  wake_.notify_all();
  thread_.join();
}

void EventThread::raise(std::function<void()> event) {
  if (!event) return;
  {
    const std::lock_guard lock(mutex_);
    events_.push_back(std::move(event));
  }
  wake_.notify_one();
}

void EventThread::run() {
  std::unique_lock lock(mutex_);
  for (;;) {
    wake_.wait(lock, [this] { return stopping_ || !events_.empty(); });
    // Stopping is checked before the queue, so events that have not begun are dropped.
    if (stopping_) return;
    auto event = std::move(events_.front());
    events_.pop_front();
    // The event runs without the lock, so it can call raise() itself without a deadlock.
    lock.unlock();
    event();
    lock.lock();
  }
}

}  // namespace bv::ads
