#pragma once
// Work handed to the frame thread from other threads (an ad network's events, a worker's
// result). `post` may be called from any thread; the scene runs what was posted at the start
// of its next frame, in posting order, and `post` wakes the front end's frame loop so that a
// still window does not wait for its next scheduled frame.
#include <functional>
#include <mutex>
#include <vector>

namespace bv::engine {

class FrameQueue {
 public:
  void post(std::function<void()> work);
  // Set by the front end: wakes its frame loop. Called from the posting thread.
  void set_waker(std::function<void()> waker);
  // Runs everything posted so far (on the frame thread); work posted meanwhile waits for the next run.
  void run_posted();
  [[nodiscard]] bool empty() const;

 private:
  mutable std::mutex mutex_;
  std::vector<std::function<void()>> posted_;
  std::function<void()> waker_;
};

}  // namespace bv::engine
