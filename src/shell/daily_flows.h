#pragma once
// The pause before each daily flow asks again after an answer that did not decode.
#include "service/backoff.h"

namespace bv {

struct DailyFlows {
  static inline RetryBackoff check_in{RetryBackoff::kDefaultCapS};
  static inline RetryBackoff check_reward{RetryBackoff::kDefaultCapS};
  static inline RetryBackoff timer{RetryBackoff::kDefaultCapS};
  static inline RetryBackoff update_timer{RetryBackoff::kDefaultCapS};
};

}  // namespace bv
