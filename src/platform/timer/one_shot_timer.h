#pragma once
// A timer that fires once, after an interval, on a worker thread of its own. Destroying it
// before it fires stops it without firing; destroying it while its handler runs waits for it.
#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>

namespace bv::platform {

class OneShotTimer {
 public:
  OneShotTimer(std::chrono::milliseconds interval, std::function<void()> elapsed);
  ~OneShotTimer();
  OneShotTimer(const OneShotTimer&) = delete;
  OneShotTimer& operator=(const OneShotTimer&) = delete;

  [[nodiscard]] bool fired() const;

 private:
  void run(std::chrono::milliseconds interval);

  std::function<void()> elapsed_;
  mutable std::mutex mutex_;
  std::condition_variable wake_;
  bool stopping_ = false;
  bool fired_ = false;
  std::thread worker_;  // last: starts once everything above exists
};

}  // namespace bv::platform
