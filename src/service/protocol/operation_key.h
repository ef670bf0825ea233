#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace bv::protocol {

// A key the game makes for an operation it may send more than once (a purchase id): the
// service answers every copy with the answer of the first. 1 to 64 characters of A-Z, a-z,
// 0-9, "-", "_" and ".", so a UUID or a counter fits and nothing needs escaping.
struct OperationKey {
  std::string text;
  friend bool operator==(const OperationKey&, const OperationKey&) = default;
};

inline constexpr std::size_t longest_operation_key = 64;

inline bool is_operation_key(std::string_view text) {
  if (text.empty() || text.size() > longest_operation_key) return false;
  for (const char c : text) {
    const bool ok = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
                    c == '_' || c == '.';
    if (!ok) return false;
  }
  return true;
}

}  // namespace bv::protocol
