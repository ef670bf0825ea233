#pragma once
// The VIP cool-down counted down on the device, once a second, from the last daily-timer answer.
#include <cstdint>

#include "engine/routine.h"

namespace bv {

class Timer {
 public:
  // Starts a countdown on the director, ending the one before it (one runs at a time).
  static void StartTimer();
  // The countdown itself; its value becomes true once the count reached zero. It ends without
  // a value when the daily-timer record is gone or a newer countdown started.
  static engine::Pending<bool> TimeUpdate();

 private:
  static engine::Routine count_down(std::uint64_t generation, engine::Pending<bool> done);
  static inline std::uint64_t generation_ = 0;
};

}  // namespace bv
