/*
 * Encodes name/value pairs as an HTML form body and wraps it in a POST; names and values pass
 * through the same byte-wise encoder, so an '&', '=' or '+' in the data can't be mistaken for a
 * separator.
 */
#include "platform/http/form.h"

namespace bv::platform {
namespace {

bool stays_as_is(unsigned char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') ||
         (c >= '0' && c <= '9') || c == '*' || c == '-' || c == '.' ||
         c == '_';
}

void append_encoded(std::string& out, const std::string& text) {
  static constexpr char hex[] = "0123456789ABCDEF";
  for (const char ch : text) {
    const auto c = static_cast<unsigned char>(ch);
    if (stays_as_is(c)) {
      out += ch;
    } else if (c == ' ') {
      out += '+';
    } else {
      // The byte is unsigned, so both halves index within hex: the UTF-8 bytes C3 A9 become
      // %C3%A9.
      out += '%';
      out += hex[c >> 4];
      out += hex[c & 0x0F];
    }
  }
}

}  // namespace

std::string form_urlencode(const FormFields& fields) {
  std::string out;
  for (const auto& [name, value] : fields) {
    if (!out.empty()) out += '&';  // every field adds at least '='
    append_encoded(out, name);
    out += '=';
    append_encoded(out, value);
  }
  return out;
}

HttpRequest form_post(std::string url, const FormFields& fields) {
  return HttpRequest{
      .method = "POST",
      .url = std::move(url),
      .headers = {{"Content-Type", "application/x-www-form-urlencoded"}},
      .body = form_urlencode(fields),
  };
}

}  // namespace bv::platform
