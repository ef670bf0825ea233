#pragma once
// The ad networks and the outcomes of a full-screen ad (declared with the session's ad hooks).
#include <string>

#include "session/ads_shared.h"

namespace bv {

// "DONE", "FAILED" or "SKIP", as logs and toasts write an outcome.
inline std::string name_of(AdStatus status) {
  switch (status) {
    case AdStatus::DONE: return "DONE";
    case AdStatus::FAILED: return "FAILED";
    case AdStatus::SKIP: return "SKIP";
  }
  return std::to_string(static_cast<int>(status));
}

}  // namespace bv
