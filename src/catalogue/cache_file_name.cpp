#include "catalogue/cache_file_name.h"

#include <algorithm>
#include <cstdint>

#include "catalogue/base64.h"

namespace bv::catalogue {

namespace {

// FNV-1a over the bytes from a given start: two starts give 128 bits, so that two long
// identifiers sharing a name is out of reach.
std::uint64_t fnv1a(std::string_view text, std::uint64_t hash) {
  for (const char c : text) {
    hash ^= static_cast<unsigned char>(c);
    hash *= 0x100000001b3ULL;
  }
  return hash;
}

std::string hex(std::uint64_t value) {
  static constexpr char digits[] = "0123456789abcdef";
  std::string out(16, '0');
  for (int i = 15; i >= 0; --i, value >>= 4) out[static_cast<std::size_t>(i)] = digits[value & 15];
  return out;
}

}  // namespace

std::string cache_file_name(std::string_view identifier) {
  std::string name = base64_encode(std::string(identifier) + ".png");
  if (name.size() > kMaxCacheNameBytes)
    return std::string(kHashedNamePrefix) + hex(fnv1a(identifier, 0xcbf29ce484222325ULL)) + hex(fnv1a(identifier, 0x84222325cbf29ce4ULL));
  std::replace(name.begin(), name.end(), '/', '_');
  return name;
}

std::filesystem::path cache_file(const std::filesystem::path& data_folder, std::string_view identifier) {
  return data_folder / kCacheFolder / cache_file_name(identifier);
}

}  // namespace bv::catalogue
