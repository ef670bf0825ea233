#pragma once
// What a sub level tile opens: the screen that plays a round (the play area). The tile hands it
// the round, as a value, just before it pushes that screen.
#include <memory>

#include "session/round.h"

namespace bv {

class RoundPlayer {
 public:
  virtual ~RoundPlayer() = default;
  virtual void OpenRound(std::shared_ptr<const Round> round) = 0;
};

}  // namespace bv
