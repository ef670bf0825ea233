#pragma once
// A number as the ad logs write it: "150", "1.5" (no trailing zeros).
#include <cstdio>
#include <string>

namespace bv::ads {

inline std::string number_text(double value) {
  char out[32];
  std::snprintf(out, sizeof out, "%.6g", value);
  return out;
}

}  // namespace bv::ads
