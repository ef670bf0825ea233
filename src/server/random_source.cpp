/*
 * Takes random bytes from the operating system and turns them into hex tokens or evenly spread
 * integers.
 */
#include "server/random_source.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <stdexcept>
#include <system_error>
#include <vector>

namespace bv::server {

void secure_random_bytes(void* buffer, std::size_t size) {
  // getentropy (glibc, musl, emscripten) gives at most 256 bytes a call.
  constexpr std::size_t kMostPerCall = 256;
  // A request for 300 bytes takes two calls, 256 and then 44; a failed call throws, and the buffer
  // must then not be used.
  auto* out = static_cast<unsigned char*>(buffer);
  while (size > 0) {
    const std::size_t part = std::min(size, kMostPerCall);
    if (::getentropy(out, part) != 0) throw std::system_error(errno, std::generic_category(), "getentropy");
    out += part;
    size -= part;
  }
}

// The text is twice as long as `bytes`: 16 bytes give 32 characters.
std::string secure_token(std::size_t bytes) {
  std::vector<unsigned char> raw(bytes);
  secure_random_bytes(raw.data(), raw.size());
  static constexpr char hex[] = "0123456789abcdef";
  std::string out;
  out.reserve(bytes * 2);
  for (const unsigned char b : raw) {
    out += hex[b >> 4];
    out += hex[b & 0x0F];
  }
  return out;
}

std::int32_t SystemRandom::draw(std::int32_t lo, std::int32_t hi) {
  if (hi < lo) throw std::invalid_argument("empty draw range");
  // Widened to 64 bits because the full int32 range has 2^32 values; both ends count, so 1 to 6
  // gives 6.
  const std::uint64_t span = static_cast<std::uint64_t>(static_cast<std::int64_t>(hi) - lo) + 1;
  // Rejection sampling keeps every value equally likely.
  const std::uint64_t limit = UINT64_MAX - UINT64_MAX % span;
  std::uint64_t value = 0;
  // For a span of 6 the limit is UINT64_MAX - 3, a multiple of 6; the few values from there up
  // would favour low results, so they are drawn again.
  do {
    secure_random_bytes(&value, sizeof value);
  } while (value >= limit);
  return static_cast<std::int32_t>(lo + static_cast<std::int64_t>(value % span));
}

}  // namespace bv::server
