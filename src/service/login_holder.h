#pragma once
// The last accepted login answer. The splash screen writes it; every service request reads
// the player's user_id from it. Kept here so that the request layer does not depend on the
// screens: the splash screen's controller derives from this class.
#include <optional>

#include "service/protocol/user_records.h"

namespace bv {

class SplashScreenHolders {
 public:
  static std::optional<protocol::WrapperUser>& GetUser() { return getUser; }

 private:
  static inline std::optional<protocol::WrapperUser> getUser;
};

}  // namespace bv
