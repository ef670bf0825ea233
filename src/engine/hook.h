#pragma once
// An ordered list of handlers with a fixed signature.
//
// Rules: attaching appends (the same handler twice runs twice) and gives the attachment's
// connection, which ends that one attachment when it is destroyed or disconnected; invoking
// calls every handler in attachment order before it returns. Invocation works on a snapshot:
// handlers attached while it runs wait for the next invocation, and a handler ended while it
// runs (its owner destroyed by an earlier handler, or the list cleared or replaced) is skipped.
//
// A copy of the list, or a list replaced by another, shares the attachments themselves: ending
// one ends it in every list that holds it.
#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "engine/connection.h"

namespace bv::engine {

template <class... Args>
class Hook {
 public:
  using Fn = std::function<void(Args...)>;

  [[nodiscard]] Connection attach(Fn fn) {
    purge();
    auto entry = std::make_shared<Entry>(Entry{std::move(fn), true});
    Connection connection(std::weak_ptr<bool>(std::shared_ptr<bool>(entry, &entry->live)));
    entries_.push_back(std::move(entry));
    return connection;
  }

  // Forgets every attachment; their connections stay with their owners, ending nothing more.
  void clear() {
    entries_.clear();
    ++epoch_;
  }

  void invoke(Args... args) const {
    purge();
    if (entries_.empty()) return;
    const auto snapshot = entries_;
    const std::uint64_t epoch = epoch_;
    for (const auto& e : snapshot) {
      if (epoch != epoch_) return;  // cleared or replaced by a handler: the rest are gone
      if (e->live) e->fn(args...);
    }
  }
  void operator()(Args... args) const { invoke(std::forward<Args>(args)...); }

  [[nodiscard]] bool empty() const { return size() == 0; }
  [[nodiscard]] std::size_t size() const {
    return static_cast<std::size_t>(std::count_if(entries_.begin(), entries_.end(), [](const auto& e) { return e->live; }));
  }

  // The whole list as a value, for properties that get or replace it.
  [[nodiscard]] Hook copy() const {
    Hook h;
    h.entries_ = entries_;
    h.purge();
    return h;
  }
  void replace(const Hook& other) {
    entries_ = other.entries_;
    ++epoch_;
    purge();
  }

 private:
  struct Entry {
    Fn fn;
    bool live;
  };
  void purge() const {
    std::erase_if(entries_, [](const auto& e) { return !e->live; });
  }

  mutable std::vector<std::shared_ptr<Entry>> entries_;  // ended attachments are dropped lazily
  std::uint64_t epoch_ = 0;
};

}  // namespace bv::engine
