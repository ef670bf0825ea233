#pragma once

#include <deque>
#include <functional>
#include <mutex>
#include <utility>

#include "platform/http/http_client.h"

namespace bv::platform::curl {

struct Completion {
  HttpClient::RequestId id;
  HttpResult result;
};

// Hands finished transfers from the background thread to the poll() thread.
class CompletionQueue {
 public:
  // `on_push` runs on the pushing thread after each push (wakes a sleeping frame loop).
  explicit CompletionQueue(std::function<void()> on_push = {}) : on_push_(std::move(on_push)) {}

  void push(HttpClient::RequestId id, HttpResult result) {
    {
      const std::lock_guard lock(mutex_);
      items_.push_back({id, std::move(result)});
    }
    if (on_push_) on_push_();
  }

  std::deque<Completion> take_all() {
    std::deque<Completion> taken;
    const std::lock_guard lock(mutex_);
    taken.swap(items_);
    return taken;
  }

 private:
  std::function<void()> on_push_;
  std::mutex mutex_;
  std::deque<Completion> items_;
};

}  // namespace bv::platform::curl
