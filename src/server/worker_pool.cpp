#include "server/worker_pool.h"

#include <cerrno>

#include "server/thread_scheduling.h"

namespace bv::server {

WorkTokens::WorkTokens() { ::sem_init(&tokens_, 0, 0); }

WorkTokens::~WorkTokens() { ::sem_destroy(&tokens_); }

void WorkTokens::release(std::size_t count) {
  for (std::size_t i = 0; i < count; ++i) ::sem_post(&tokens_);
}

void WorkTokens::acquire() {
  while (::sem_wait(&tokens_) != 0 && errno == EINTR) {
  }
}

WorkerPool::WorkerPool(std::size_t threads, int nice) {
  threads_.reserve(threads);
  for (std::size_t i = 0; i < threads; ++i) threads_.emplace_back([this, nice] { run(nice); });
}

WorkerPool::~WorkerPool() { join(); }

// The task goes in before its token, so a worker that takes the token finds a task.
void WorkerPool::post(std::function<void()> task) {
  if (ending_) return;
  ++queued_;
  handed_.push(std::move(task));
  ready_.release();
}

WorkerLoad WorkerPool::load() const { return WorkerLoad{threads_.size(), busy_.load(), queued_.load()}; }

void WorkerPool::join() {
  if (!ending_.exchange(true)) ready_.release(threads_.size());
  for (auto& t : threads_) {
    if (t.joinable()) t.join();
  }
}

// Every token but the closing ones stands for a task posted, so a worker finds nothing only
// once the pool ends and what was posted has been taken.
std::optional<TaskStack::Task> WorkerPool::next() {
  const std::lock_guard lock(mutex_);
  if (queue_.empty()) {
    for (auto& task : handed_.take_all()) queue_.push_back(std::move(task));
  }
  if (queue_.empty()) return std::nullopt;
  TaskStack::Task task = std::move(queue_.front());
  queue_.pop_front();
  return task;
}

void WorkerPool::run(int nice) {
  lower_thread_priority(nice);
  for (;;) {
    ready_.acquire();
    std::optional<TaskStack::Task> task = next();
    if (!task) return;  // ending, and nothing left to run
    --queued_;
    ++busy_;
    try {
      (*task)();
    } catch (...) {
      // The task's own caller learns nothing more; the thread goes on with the next one.
    }
    task.reset();  // what it holds goes before the count says it is done
    --busy_;
  }
}

}  // namespace bv::server
