#pragma once
// Accepted question-set answers as sent, one per sub level and language: they change only when
// the questions withheld do (a new generation), and encoding them was a fifth of the work of
// each request.
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>

namespace bv::server {

class AnswerCache {
 public:
  using Text = std::shared_ptr<const std::string>;

  // The text kept for `key` in this generation, made by `make` the first time. Shared, not
  // copied: a text stays whole while a request uses it, even if a new generation replaces it.
  Text get(std::int64_t key, std::uint64_t generation, const std::function<std::string()>& make) {
    {
      const std::lock_guard lock(mutex_);
      if (auto it = texts_.find(key); it != texts_.end() && it->second.generation == generation) return it->second.text;
    }
    auto text = std::make_shared<const std::string>(make());
    const std::lock_guard lock(mutex_);
    Kept& kept = texts_[key];
    // A later generation is never replaced by an earlier one a slower request made.
    if (!kept.text || kept.generation <= generation) kept = Kept{generation, text};
    return text;
  }

 private:
  struct Kept {
    std::uint64_t generation = 0;
    Text text;
  };
  std::mutex mutex_;
  std::unordered_map<std::int64_t, Kept> texts_;
};

}  // namespace bv::server
