#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace bv::server {

// Where prize draws come from; tests can script them. The service draws from several
// threads at once, so implementations must be thread-safe.
class RandomSource {
 public:
  virtual ~RandomSource() = default;
  // A uniform draw from lo to hi, both included.
  virtual std::int32_t draw(std::int32_t lo, std::int32_t hi) = 0;
};

// Draws from the kernel's random source.
class SystemRandom final : public RandomSource {
 public:
  std::int32_t draw(std::int32_t lo, std::int32_t hi) override;
};

// Fills the buffer from the kernel's cryptographic random source (getentropy); throws on failure.
void secure_random_bytes(void* buffer, std::size_t size);

// A session token: `bytes` random bytes as lower-case hex.
std::string secure_token(std::size_t bytes = 16);

}  // namespace bv::server
