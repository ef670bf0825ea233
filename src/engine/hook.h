#pragma once
// An ordered list of handlers with a fixed signature.
//
// Rules: attaching appends (the same handler twice runs twice); detaching removes one
// attachment of that handler (the latest); detaching what is not attached changes nothing;
// invoking calls every handler in attachment order before it returns. Invocation works on a
// snapshot: handlers attached while it runs wait for the next invocation, and a handler
// detached while it runs (or whose owner is destroyed by an earlier handler) is skipped.
#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace bv::engine {

// Identifies a handler for detaching: the object it belongs to and which of its handlers.
struct HandlerKey {
  const void* owner = nullptr;
  std::uintptr_t slot = 0;
  friend bool operator==(const HandlerKey&, const HandlerKey&) = default;
};

template <class... Args>
class Hook {
 public:
  using Fn = std::function<void(Args...)>;

  // Attach a handler that can be detached by key.
  void attach(HandlerKey key, Fn fn) { entries_.push_back(std::make_shared<Entry>(Entry{key, std::move(fn)})); }
  // Attach an anonymous handler (a lambda nobody detaches one by one).
  void attach(Fn fn) { attach(HandlerKey{nullptr, next_anonymous_++}, std::move(fn)); }

  // Removes the latest attachment with this key; returns whether one was removed.
  bool detach(HandlerKey key) {
    for (auto it = entries_.rbegin(); it != entries_.rend(); ++it) {
      if ((*it)->key == key) {
        (*it)->alive = false;
        entries_.erase(std::next(it).base());
        return true;
      }
    }
    return false;
  }

  // Removes every attachment whose owner is `owner` (used when an object goes away).
  void detach_owner(const void* owner) {
    std::erase_if(entries_, [owner](const auto& e) {
      if (e->key.owner != owner) return false;
      e->alive = false;
      return true;
    });
  }

  void clear() {
    for (auto& e : entries_) e->alive = false;
    entries_.clear();
  }

  void invoke(Args... args) const {
    if (entries_.empty()) return;
    const auto snapshot = entries_;
    for (const auto& e : snapshot) {
      if (e->alive) e->fn(args...);
    }
  }
  void operator()(Args... args) const { invoke(std::forward<Args>(args)...); }

  [[nodiscard]] bool empty() const { return entries_.empty(); }
  // The keys of the attached handlers, in attachment order.
  [[nodiscard]] std::vector<HandlerKey> keys() const {
    std::vector<HandlerKey> out;
    out.reserve(entries_.size());
    for (const auto& e : entries_) out.push_back(e->key);
    return out;
  }
  [[nodiscard]] std::size_t size() const { return entries_.size(); }
  [[nodiscard]] std::size_t count(HandlerKey key) const {
    return static_cast<std::size_t>(std::count_if(entries_.begin(), entries_.end(), [&](const auto& e) { return e->key == key; }));
  }

  // The whole list as a value, for properties that get or replace it.
  Hook copy() const {
    Hook h;
    for (const auto& e : entries_) h.entries_.push_back(std::make_shared<Entry>(Entry{e->key, e->fn}));
    h.next_anonymous_ = next_anonymous_;
    return h;
  }
  void replace(const Hook& other) {
    clear();
    for (const auto& e : other.entries_) entries_.push_back(std::make_shared<Entry>(Entry{e->key, e->fn}));
    next_anonymous_ = std::max(next_anonymous_, other.next_anonymous_);
  }

 private:
  struct Entry {
    HandlerKey key;
    Fn fn;
    bool alive = true;
  };
  std::vector<std::shared_ptr<Entry>> entries_;
  std::uintptr_t next_anonymous_ = 1;
};

}  // namespace bv::engine
