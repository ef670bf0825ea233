/*
 * Builds picture addresses by appending the path, percent-encoded byte by byte, to a base that the
 * constructor makes end in "/".
 */
#include "server/public_links.h"

namespace bv::server {
namespace {

bool is_unreserved(unsigned char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '.' ||
         c == '_' || c == '~' || c == '/';
}

}  // namespace

PublicLinks::PublicLinks(std::string base) : base_(std::move(base)) {
  if (base_.empty() || base_.back() != '/') base_ += '/';
}

std::string PublicLinks::picture(std::string_view path) const {
  static constexpr char hex[] = "0123456789ABCDEF";
  std::string out = base_ + "pictures/";
  for (const char ch : path) {
    // Where char is signed, a byte above 0x7F would give a negative index; as unsigned, 0xC3
    // becomes "%C3".
    const auto c = static_cast<unsigned char>(ch);
    if (is_unreserved(c)) {
      out += ch;
    } else {
      out += '%';
      out += hex[c >> 4];
      out += hex[c & 0x0F];
    }
  }
  return out;
}

}  // namespace bv::server
