#pragma once
// A fixed set of threads that run tasks which may wait (on storage), so that the event loops
// that hand them over never wait themselves: handing one over takes no lock a worker holds, so
// a worker put aside by the scheduler (they run at a lower priority) never holds up a loop.
//
//   WorkerPool pool(8);
//   pool.post([] { slow_work(); });
//   pool.join();   // runs what is queued, then ends the threads; the destructor does it too
#include <semaphore.h>

#include <atomic>
#include <cstddef>
#include <deque>
#include <functional>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

#include "server/task_stack.h"

namespace bv::server {

struct WorkerLoad {
  std::size_t threads = 0;
  std::size_t busy = 0;    // running a task now
  std::size_t queued = 0;  // waiting for a thread
};

// Tokens the workers sleep on, one for each task posted. POSIX's semaphore, not the standard
// one: that spins and calls sched_yield a dozen times before it sleeps, which on the cores the
// loops share with the workers cost more than sleeping at once.
class WorkTokens {
 public:
  WorkTokens();
  ~WorkTokens();
  WorkTokens(const WorkTokens&) = delete;
  WorkTokens& operator=(const WorkTokens&) = delete;
  void release(std::size_t count = 1);
  void acquire();

 private:
  sem_t tokens_;
};

class WorkerPool {
 public:
  // `nice`: how much lower the workers' scheduling priority is than the caller's (Linux nice
  // steps), so that threads which must answer at once win a busy core.
  explicit WorkerPool(std::size_t threads, int nice = 0);
  ~WorkerPool();
  WorkerPool(const WorkerPool&) = delete;
  WorkerPool& operator=(const WorkerPool&) = delete;

  // Queues a task; a task that throws loses only itself. Tasks posted after join() are dropped.
  void post(std::function<void()> task);
  [[nodiscard]] WorkerLoad load() const;
  // Lets the queued tasks run, then ends and joins the threads. Idempotent.
  void join();

 private:
  void run(int nice);
  std::optional<TaskStack::Task> next();

  TaskStack handed_;                       // posted, not yet seen by a worker
  WorkTokens ready_;                       // one for each task posted, and one for each thread at the end
  std::mutex mutex_;                       // the workers' own: guards queue_
  std::deque<TaskStack::Task> queue_;      // taken from handed_, oldest first
  std::atomic<std::size_t> busy_ = 0;
  std::atomic<std::size_t> queued_ = 0;
  std::atomic<bool> ending_ = false;
  std::vector<std::thread> threads_;
};

}  // namespace bv::server
