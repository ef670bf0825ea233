#pragma once
// A prize for the collection pop-up to show and claim.
#include <cstdint>

#include "service/protocol/prizes.h"

namespace bv {

struct WonPrize {
  std::int64_t award_id = 0;  // the service's award; 0 from a service that names none
  protocol::WinItems kind = protocol::WinItems::NONE;
  std::int32_t amount = 0;
  bool over_wheel = true;  // opened by a wheel's stop, so claiming it closes that wheel too
  friend bool operator==(const WonPrize&, const WonPrize&) = default;
};

}  // namespace bv
