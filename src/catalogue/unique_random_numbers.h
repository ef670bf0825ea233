#pragma once
// Distinct random numbers from a range.
#include <random>
#include <vector>

namespace bv::catalogue {

// `howMany` distinct numbers from `min` (included) to `max` (excluded): the whole range in
// ascending order when it holds exactly `howMany`, otherwise drawn one slot after another, each
// drawn again until it differs from those before it. Throws std::invalid_argument with
// "Range {min}-{max} is too small to have {howMany} unique random numbers." when the range holds
// fewer, and for a negative `howMany`.
[[nodiscard]] std::vector<int> unique_random_numbers(int min, int max, int howMany, std::mt19937_64& random);

}  // namespace bv::catalogue
