/*
 * Converts between text and 7-bit ASCII bytes, putting "?" for whatever does not fit. Going to
 * bytes, a whole UTF-8 sequence is skipped for one "?"; coming back, each high byte gets its own.
 */
#include "catalogue/ascii_text.h"

namespace bv::catalogue {

namespace {

// The length of the UTF-8 sequence that starts at `lead`, or 1 when it starts none.
std::size_t sequence_length(std::string_view text, std::size_t at) {
  const auto lead = static_cast<unsigned char>(text[at]);
  const std::size_t length = lead >= 0xF0 && lead <= 0xF4 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC2 && lead <= 0xDF ? 2 : 1;
  // Leads above 0xF4 were given length 3 by the chain above and are turned down here, as is a
  // sequence cut off by the end of the text.
  if (length == 1 || at + length > text.size() || lead > 0xF4) return 1;
  for (std::size_t i = 1; i < length; ++i) {
    if ((static_cast<unsigned char>(text[at + i]) & 0xC0) != 0x80) return 1;
  }
  return length;
}

}  // namespace

std::vector<std::uint8_t> ascii_bytes(std::string_view text) {
  std::vector<std::uint8_t> out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size();) {
    const auto c = static_cast<unsigned char>(text[i]);
    if (c < 0x80) {
      out.push_back(c);
      ++i;
      continue;
    }
    out.push_back('?');
    i += sequence_length(text, i);
  }
  return out;
}

std::string ascii_text(std::span<const std::uint8_t> bytes) {
  std::string out;
  out.reserve(bytes.size());
  for (const std::uint8_t b : bytes) out += b < 0x80 ? static_cast<char>(b) : '?';
  return out;
}

}  // namespace bv::catalogue
