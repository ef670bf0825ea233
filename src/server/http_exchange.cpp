/*
 * Reads the parts of an HTTP request where exact rules matter: header names, the framing of the
 * body and the escapes in the path, with functions that keep no state of their own.
 */
#include "server/http_exchange.h"

namespace bv::server {
namespace {

// Changes A to Z only, whatever the locale; bytes of UTF-8 text pass through as they are.
char lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

int hex_digit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

}  // namespace

bool same_ascii_text(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (lower(a[i]) != lower(b[i])) return false;
  }
  return true;
}

// The view points into headers, so it is good only while they are left unchanged.
std::string_view HttpRequest::header(std::string_view name) const {
  for (const auto& [key, value] : headers) {
    if (same_ascii_text(key, name)) return value;
  }
  return {};
}

bool transfer_encoding_is_sound(unsigned http_version, const std::vector<std::string_view>& transfer_encodings) {
  if (transfer_encodings.empty()) return true;
  if (http_version < 11 || transfer_encodings.size() != 1) return false;
  // A list may hold empty elements ("chunked, ,"); exactly one coding must remain.
  int codings = 0;
  // Tells about the last coding seen, so the count is needed too: "gzip, chunked" ends with true
  // but counts 2 and is refused.
  bool chunked = false;
  std::string_view rest = transfer_encodings.front();
  for (;;) {
    const std::size_t comma = rest.find(',');
    std::string_view item = rest.substr(0, comma);
    while (!item.empty() && (item.front() == ' ' || item.front() == '\t')) item.remove_prefix(1);
    while (!item.empty() && (item.back() == ' ' || item.back() == '\t')) item.remove_suffix(1);
    if (!item.empty()) {
      ++codings;
      chunked = same_ascii_text(item, "chunked");
    }
    if (comma == std::string_view::npos) break;
    rest.remove_prefix(comma + 1);
  }
  return codings == 1 && chunked;
}

std::string decode_path(std::string_view target) {
  // The query is cut off before decoding, so an escaped "%3F" becomes a question mark within the
  // path.
  const std::string_view path = target.substr(0, target.find_first_of("?#"));
  std::string out;
  out.reserve(path.size());
  for (std::size_t i = 0; i < path.size(); ++i) {
    // Both digits must lie inside the path: in "/a%2" the test is 4 < 4, and the percent sign is
    // copied as it is.
    if (path[i] == '%' && i + 2 < path.size()) {
      const int hi = hex_digit(path[i + 1]);
      const int lo = hex_digit(path[i + 2]);
      if (hi >= 0 && lo >= 0) {
        // "%2F" gives 2 * 16 + 15 = 47, a slash. Decoded bytes are not looked at again, so "%2541"
        // becomes "%41".
        out += static_cast<char>(hi * 16 + lo);
        i += 2;
        continue;
      }
    }
    out += path[i];
  }
  return out;
}

}  // namespace bv::server
