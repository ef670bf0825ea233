/*
 * Decodes each picture once, on whichever thread claims it first. The state under the job's mutex
 * decides who decodes, and the other side waits or moves on.
 */
#include "engine/decode_job.h"

namespace bv::engine {

const Texture& Sprite::bitmap() const {
  if (decode_) {
    bitmap_ = decode_->take();
    decode_.reset();
  }
  return bitmap_;
}

void DecodeJob::run_if_unclaimed() {
  {
    const std::lock_guard lock(mutex_);
    if (state_ != State::pending) return;
    state_ = State::running;
  }
  // Runs without the lock: the running state already keeps others out, and the mutex stays free
  // for a take() that arrives meanwhile.
  Texture decoded = decode_();
  const std::lock_guard lock(mutex_);
  result_ = std::move(decoded);
  state_ = State::done;
  finished_.notify_all();
}

Texture DecodeJob::take() {
  run_if_unclaimed();
  std::unique_lock lock(mutex_);
  finished_.wait(lock, [this] { return state_ == State::done; });
  return result_;
}

BackgroundDecoder::BackgroundDecoder() : thread_([this] { run(); }) {}

BackgroundDecoder::~BackgroundDecoder() {
  {
    const std::lock_guard lock(mutex_);
    stop_ = true;
  }
  wake_.notify_all();
  thread_.join();
}

void BackgroundDecoder::push(std::weak_ptr<DecodeJob> job) {
  {
    const std::lock_guard lock(mutex_);
    queue_.push_back(std::move(job));
  }
  wake_.notify_one();
}

void BackgroundDecoder::run() {
  for (;;) {
    std::weak_ptr<DecodeJob> next;
    {
      std::unique_lock lock(mutex_);
      wake_.wait(lock, [this] { return stop_ || !queue_.empty(); });
      // Stopping wins over queued work, so jobs left in the queue stay pending until a take()
      // decodes them.
      if (stop_) return;
      next = std::move(queue_.front());
      queue_.pop_front();
    }
    if (auto job = next.lock()) job->run_if_unclaimed();
  }
}

}  // namespace bv::engine
