#pragma once
// A fixed set of threads that run tasks which may wait (on storage), so that the event loops
// that hand them over never wait themselves.
//
//   WorkerPool pool(8);
//   pool.post([] { slow_work(); });
//   pool.join();   // runs what is queued, then ends the threads; the destructor does it too
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace bv::server {

struct WorkerLoad {
  std::size_t threads = 0;
  std::size_t busy = 0;    // running a task now
  std::size_t queued = 0;  // waiting for a thread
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

  mutable std::mutex mutex_;
  std::condition_variable wake_;
  std::deque<std::function<void()>> queue_;
  std::size_t busy_ = 0;
  bool ending_ = false;
  std::vector<std::thread> threads_;
};

}  // namespace bv::server
