/*
 * Encodes bytes as Base64 and decodes them again, moving 24 bits at a time between three bytes and
 * four characters. Decoding looks characters up in a reverse table built from the same alphabet,
 * and gives up at the first one not in it. Both directions treat an incomplete last group
 * separately.
 */
#include "catalogue/base64.h"

#include <array>

namespace bv::catalogue {

namespace {

constexpr std::string_view kAlphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
// Cannot be mistaken for a character's value, which is at most 63.
constexpr std::uint8_t kNotBase64 = 0xFF;

constexpr std::array<std::uint8_t, 256> reverse_alphabet() {
  std::array<std::uint8_t, 256> table{};
  table.fill(kNotBase64);
  for (std::size_t i = 0; i < kAlphabet.size(); ++i) table[static_cast<unsigned char>(kAlphabet[i])] = static_cast<std::uint8_t>(i);
  return table;
}

constexpr std::array<std::uint8_t, 256> kReverse = reverse_alphabet();

}  // namespace

std::string base64_encode(std::span<const std::uint8_t> bytes) {
  std::string out;
  // Rounds up to whole groups: 4 bytes give (4 + 2) / 3 * 4 = 8 characters.
  out.reserve((bytes.size() + 2) / 3 * 4);
  std::size_t i = 0;
  for (; i + 3 <= bytes.size(); i += 3) {
    const std::uint32_t n = (std::uint32_t{bytes[i]} << 16) | (std::uint32_t{bytes[i + 1]} << 8) | bytes[i + 2];
    for (int shift : {18, 12, 6, 0}) out += kAlphabet[(n >> shift) & 0x3F];
  }
  const std::size_t rest = bytes.size() - i;
  if (rest == 0) return out;
  // The one or two bytes left sit at the top of the 24 bits, with zeros below. "M" (0x4D) gives
  // the values 19 and 16, so "TQ==".
  std::uint32_t n = std::uint32_t{bytes[i]} << 16;
  if (rest == 2) n |= std::uint32_t{bytes[i + 1]} << 8;
  out += kAlphabet[(n >> 18) & 0x3F];
  out += kAlphabet[(n >> 12) & 0x3F];
  out += rest == 2 ? kAlphabet[(n >> 6) & 0x3F] : '=';
  out += '=';
  return out;
}

std::string base64_encode(std::string_view bytes) {
  return base64_encode(std::span(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()));
}

std::optional<std::vector<std::uint8_t>> base64_decode(std::string_view text) {
  // Empty text passes and decodes to no bytes, which is not the same as none.
  if (text.size() % 4 != 0) return std::nullopt;
  std::size_t padding = 0;
  if (!text.empty() && text.back() == '=') padding = text.size() >= 2 && text[text.size() - 2] == '=' ? 2 : 1;
  std::vector<std::uint8_t> out;
  out.reserve(text.size() / 4 * 3);
  std::uint32_t bits = 0;
  for (std::size_t i = 0; i < text.size() - padding; ++i) {
    const std::uint8_t value = kReverse[static_cast<unsigned char>(text[i])];
    // Also refuses a "=" before the counted padding, since it is not in the alphabet.
    if (value == kNotBase64) return std::nullopt;
    bits = (bits << 6) | value;
    if (i % 4 == 3) {
      out.push_back(static_cast<std::uint8_t>(bits >> 16));
      out.push_back(static_cast<std::uint8_t>(bits >> 8));
      out.push_back(static_cast<std::uint8_t>(bits));
      bits = 0;
    }
  }
  // The last group: two characters give one byte, three give two.
  if (padding == 2) out.push_back(static_cast<std::uint8_t>(bits >> 4));
  // Three characters hold 18 bits: two bytes and two spare low bits, which are dropped unchecked.
  // In the two-character case above, "TQ" is 19 * 64 + 16 = 1232, and shifting by 4 gives 77, "M".
  if (padding == 1) {
    out.push_back(static_cast<std::uint8_t>(bits >> 10));
    out.push_back(static_cast<std::uint8_t>(bits >> 2));
  }
  return out;
}

}  // namespace bv::catalogue
