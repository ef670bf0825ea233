#pragma once
// The largest picture the decoders accept. A file of a few hundred bytes can claim any size in
// its header; the size is checked before the pixels are allocated (4096 x 4096 RGBA is 64 MiB).
#include <cstdint>
#include <optional>
#include <string>

namespace bv::platform::image {

inline constexpr std::uint32_t kMaxPictureSide = 4096;

// Why a picture of this size is refused, or none.
inline std::optional<std::string> oversized(std::uint64_t width, std::uint64_t height) {
  if (width <= kMaxPictureSide && height <= kMaxPictureSide) return std::nullopt;
  const std::string limit = std::to_string(kMaxPictureSide);
  return "picture of " + std::to_string(width) + " x " + std::to_string(height) + " is larger than " + limit + " x " + limit;
}

}  // namespace bv::platform::image
