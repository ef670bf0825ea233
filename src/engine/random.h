#pragma once
// The game's random numbers: one generator per scene, seeded by its owner (fixed in tests).
#include <cstdint>
#include <random>

namespace bv::engine {

class Random {
 public:
  explicit Random(std::uint64_t seed) : gen_(seed) {}

  // Uniform in [lo, hi], both bounds included.
  float range(float lo, float hi) {
    if (hi <= lo) return lo;
    return std::uniform_real_distribution<float>(lo, std::nextafter(hi, hi + 1.0f))(gen_);
  }
  // Uniform integer in [lo, hi].
  int range_int(int lo, int hi) { return hi <= lo ? lo : std::uniform_int_distribution<int>(lo, hi)(gen_); }

  void seed(std::uint64_t s) { gen_.seed(s); }
  std::mt19937_64& generator() { return gen_; }

 private:
  std::mt19937_64 gen_;
};

}  // namespace bv::engine
