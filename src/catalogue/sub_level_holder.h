#pragma once
// The last fresh sub level list answer, shared by the screens that fetch it and the list that shows it.
#include <optional>

#include "service/protocol/level_records.h"

namespace bv {

class SubLevelHolder {
 public:
  static std::optional<protocol::Wrapper<protocol::SubLevelEntity>>& GetSubLevel() { return getSubLevel; }

 private:
  static inline std::optional<protocol::Wrapper<protocol::SubLevelEntity>> getSubLevel;
};

}  // namespace bv
