/*
 * Draws distinct integers by rejection: a value already present in an earlier slot is drawn again.
 */
#include "catalogue/unique_random_numbers.h"

#include <algorithm>
#include <cstdint>
#include <numeric>
#include <stdexcept>
#include <string>

namespace bv::catalogue {

std::vector<int> unique_random_numbers(int min, int max, int howMany, std::mt19937_64& random) {
  if (howMany < 0) throw std::invalid_argument("Cannot have " + std::to_string(howMany) + " unique random numbers.");
  const std::int64_t span = std::int64_t{max} - std::int64_t{min};  // no overflow for any two ints
  if (span < howMany) {
    throw std::invalid_argument("Range " + std::to_string(min) + "-" + std::to_string(max) + " is too small to have " +
                                std::to_string(howMany) + " unique random numbers.");
  }
  std::vector<int> out(static_cast<std::size_t>(howMany));
  // Returning the full range directly spares the redraws, which grow frequent as few values
  // remain: 3 to 6 with 3 wanted gives 3, 4, 5.
  if (span == howMany) {
    std::iota(out.begin(), out.end(), min);
    return out;
  }
  // The distribution includes both ends, hence max - 1. The span is above `howMany` here and so at
  // least 1, which keeps max - 1 from overflowing or falling below `min`.
  std::uniform_int_distribution<int> draw(min, max - 1);
  for (std::size_t slot = 0; slot < out.size(); ++slot) {
    int value = draw(random);
    while (std::find(out.begin(), out.begin() + static_cast<std::ptrdiff_t>(slot), value) != out.begin() + static_cast<std::ptrdiff_t>(slot))
      value = draw(random);
    out[slot] = value;
  }
  return out;
}

}  // namespace bv::catalogue
