#pragma once
// Accepted question-set answers as sent, one per sub level and language: they never change while the
// service runs, and encoding them was a fifth of the work of each request.
#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <unordered_map>

namespace bv::server {

class AnswerCache {
 public:
  // The text kept for `key`, made by `make` the first time.
  std::string get(std::int64_t key, const std::function<std::string()>& make) {
    {
      const std::lock_guard lock(mutex_);
      if (auto it = texts_.find(key); it != texts_.end()) return it->second;
    }
    std::string text = make();
    const std::lock_guard lock(mutex_);
    return texts_.try_emplace(key, std::move(text)).first->second;
  }

 private:
  std::mutex mutex_;
  std::unordered_map<std::int64_t, std::string> texts_;
};

}  // namespace bv::server
