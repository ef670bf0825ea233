#pragma once
// Text and bytes in 7-bit ASCII: anything outside it becomes "?".
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace bv::catalogue {

// One "?" for each character of the UTF-8 text outside ASCII (and for each byte that is not
// UTF-8 at all).
[[nodiscard]] std::vector<std::uint8_t> ascii_bytes(std::string_view text);
// One "?" for each byte above 127.
[[nodiscard]] std::string ascii_text(std::span<const std::uint8_t> bytes);

}  // namespace bv::catalogue
