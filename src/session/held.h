#pragma once
// A value of the session that every screen reads and one class writes: its owner, through the
// named writer functions it offers (SubLevel::Hold, SplashScreen::KeepLogin, ...), so each
// value's writes can be found in one place and nobody else's code can change it.
#include <utility>

namespace bv {

template <class T, class Owner>
class Held {
 public:
  [[nodiscard]] const T& get() const { return value_; }

 private:
  friend Owner;
  void set(T value) { value_ = std::move(value); }
  T& edit() { return value_; }

  T value_{};
};

}  // namespace bv
