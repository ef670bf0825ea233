#pragma once
// Standard Base64 (the "+" and "/" alphabet, "=" padding kept).
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace bv::catalogue {

[[nodiscard]] std::string base64_encode(std::span<const std::uint8_t> bytes);
[[nodiscard]] std::string base64_encode(std::string_view bytes);
// None when the text is not Base64: a character outside the alphabet, a length that is not a
// multiple of 4, or padding anywhere but at the end.
[[nodiscard]] std::optional<std::vector<std::uint8_t>> base64_decode(std::string_view text);

}  // namespace bv::catalogue
