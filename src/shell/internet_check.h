#pragma once
// Whether the network was reachable at the last connectivity check (about once a second).
#include "session/session.h"

namespace bv {

class InternetCheck {
 public:
  static bool& isInternet() { return session().state.isInternet; }
};

}  // namespace bv
