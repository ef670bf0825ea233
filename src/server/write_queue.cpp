#include "server/write_queue.h"

#include <algorithm>

namespace bv::server {

WriteQueue::WriteQueue(Commit commit, std::size_t max_batch) : commit_(std::move(commit)), max_batch_(max_batch) {}

// Each writer sleeps on its own condition and is woken once: when its batch has committed, or
// when it is the oldest waiting and the batch before has committed, to lead the next one.
void WriteQueue::run(const Work& work) {
  Entry mine;
  mine.work = &work;
  std::unique_lock lock(mutex_);
  waiting_.push_back(&mine);
  if (!committing_) {
    committing_ = true;
    mine.leads = true;
  }
  for (;;) {
    mine.wake.wait(lock, [&] { return mine.done || mine.leads; });
    if (mine.done) break;
    mine.leads = false;
    const auto take = std::min(waiting_.size(), max_batch_);
    std::vector<Entry*> batch(waiting_.begin(), waiting_.begin() + static_cast<std::ptrdiff_t>(take));
    waiting_.erase(waiting_.begin(), waiting_.begin() + static_cast<std::ptrdiff_t>(take));
    lock.unlock();
    try {
      commit_(batch);
    } catch (...) {
      for (Entry* e : batch) {
        if (!e->error) e->error = std::current_exception();
      }
    }
    ++batches_;
    writes_ += batch.size();
    lock.lock();
    // Woken under the lock, so no writer returns (and its entry goes) before it is told.
    for (Entry* e : batch) {
      e->done = true;
      e->wake.notify_one();
    }
    if (waiting_.empty()) {
      committing_ = false;
    } else {
      waiting_.front()->leads = true;
      waiting_.front()->wake.notify_one();
    }
  }
  lock.unlock();
  if (mine.error) std::rethrow_exception(mine.error);
}

}  // namespace bv::server
