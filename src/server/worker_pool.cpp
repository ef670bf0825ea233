#include "server/worker_pool.h"

#include <sys/resource.h>
#include <unistd.h>

namespace bv::server {

WorkerPool::WorkerPool(std::size_t threads, int nice) {
  threads_.reserve(threads);
  for (std::size_t i = 0; i < threads; ++i) threads_.emplace_back([this, nice] { run(nice); });
}

WorkerPool::~WorkerPool() { join(); }

void WorkerPool::post(std::function<void()> task) {
  {
    const std::lock_guard lock(mutex_);
    if (ending_) return;
    queue_.push_back(std::move(task));
  }
  wake_.notify_one();
}

WorkerLoad WorkerPool::load() const {
  const std::lock_guard lock(mutex_);
  return WorkerLoad{threads_.size(), busy_, queue_.size()};
}

void WorkerPool::join() {
  {
    const std::lock_guard lock(mutex_);
    ending_ = true;
  }
  wake_.notify_all();
  for (auto& t : threads_) {
    if (t.joinable()) t.join();
  }
}

void WorkerPool::run(int nice) {
  if (nice > 0) {
    // Linux keeps a nice value per thread; failing to lower it only costs latency elsewhere.
    const id_t self = static_cast<id_t>(::gettid());
    (void)::setpriority(PRIO_PROCESS, self, ::getpriority(PRIO_PROCESS, self) + nice);
  }
  std::unique_lock lock(mutex_);
  for (;;) {
    wake_.wait(lock, [this] { return ending_ || !queue_.empty(); });
    if (queue_.empty()) return;  // ending, and nothing left to run
    std::function<void()> task = std::move(queue_.front());
    queue_.pop_front();
    ++busy_;
    lock.unlock();
    try {
      task();
    } catch (...) {
      // The task's own caller learns nothing more; the thread goes on with the next one.
    }
    task = nullptr;  // what it holds goes before the count says it is done
    lock.lock();
    --busy_;
  }
}

}  // namespace bv::server
