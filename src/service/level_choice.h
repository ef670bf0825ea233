#pragma once
// The player's chosen main level and sub level: part of the director's app state, kept here so
// that the service requests can read them without depending on the screens.
#include <cstdint>

namespace bv {

class DirectorState {
 public:
  static inline std::int32_t whichMainLevel = 0;
  static inline std::int32_t whichSubLevel = 0;
};

}  // namespace bv
