#pragma once

#include <deque>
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
  void push(HttpClient::RequestId id, HttpResult result) {
    const std::lock_guard lock(mutex_);
    items_.push_back({id, std::move(result)});
  }

  std::deque<Completion> take_all() {
    std::deque<Completion> taken;
    const std::lock_guard lock(mutex_);
    taken.swap(items_);
    return taken;
  }

 private:
  std::mutex mutex_;
  std::deque<Completion> items_;
};

}  // namespace bv::platform::curl
