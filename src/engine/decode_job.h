#pragma once
// A picture decoded once, by whoever comes first: a background decoder working through the
// pictures a scene asked for, or the frame thread when it needs one that was not reached yet.
#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>

#include "engine/bitmap.h"

namespace bv::engine {

class DecodeJob {
 public:
  explicit DecodeJob(std::function<Texture()> decode) : decode_(std::move(decode)) {}

  // Decodes unless someone already did or is doing it.
  void run_if_unclaimed();
  // The picture: decodes it here when nobody started, or waits for the one decoding it.
  Texture take();

 private:
  enum class State { pending, running, done };
  std::function<Texture()> decode_;
  std::mutex mutex_;
  std::condition_variable finished_;
  State state_ = State::pending;
  Texture result_;
};

// One thread that decodes queued pictures in the order they were asked for.
class BackgroundDecoder {
 public:
  BackgroundDecoder();
  ~BackgroundDecoder();
  BackgroundDecoder(const BackgroundDecoder&) = delete;
  BackgroundDecoder& operator=(const BackgroundDecoder&) = delete;

  void push(std::weak_ptr<DecodeJob> job);

 private:
  void run();

  std::mutex mutex_;
  std::condition_variable wake_;
  std::deque<std::weak_ptr<DecodeJob>> queue_;
  bool stop_ = false;
  std::thread thread_;  // last: starts once the rest exists
};

}  // namespace bv::engine
