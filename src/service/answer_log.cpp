#include "service/answer_log.h"

#include <algorithm>
#include <array>
#include <cctype>

namespace bv {

namespace {

constexpr std::string_view kRedacted = "<redacted>";

bool equals_folded(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
         });
}

bool contains_folded(std::string_view text, std::string_view word) {
  for (std::size_t i = 0; i + word.size() <= text.size(); ++i) {
    if (equals_folded(text.substr(i, word.size()), word)) return true;
  }
  return false;
}

bool starts_folded(std::string_view text, std::size_t at, std::string_view word) {
  return at + word.size() <= text.size() && equals_folded(text.substr(at, word.size()), word);
}

// Keys whose values are credentials: the device identifier logs in as its player.
bool secret_key(std::string_view key) {
  return equals_folded(key, "device_id") || contains_folded(key, "cookie") || contains_folded(key, "session");
}

// Bytes of the UTF-8 sequence at `at`, or 0 when none starts there.
std::size_t utf8_length(std::string_view text, std::size_t at) {
  const auto b = static_cast<unsigned char>(text[at]);
  const std::size_t n = b < 0x80 ? 1 : (b >> 5) == 0x6 ? 2 : (b >> 4) == 0xE ? 3 : (b >> 3) == 0x1E ? 4 : 0;
  if (n == 0 || at + n > text.size()) return 0;
  char32_t c = n == 1 ? b : b & (0x7F >> n);
  for (std::size_t k = 1; k < n; ++k) {
    const auto cont = static_cast<unsigned char>(text[at + k]);
    if ((cont & 0xC0) != 0x80) return 0;
    c = (c << 6) | (cont & 0x3F);
  }
  constexpr std::array<char32_t, 5> least{0, 0, 0x80, 0x800, 0x10000};
  if (c < least[n] || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) return 0;
  return n;
}

// Builds the logged text, stopping once it is full.
class Writer {
 public:
  explicit Writer(std::size_t limit) : limit_(limit) {}
  [[nodiscard]] bool full() const { return full_; }
  [[nodiscard]] std::string take() { return std::move(out_); }

  // Appends a piece that must not be split (a character, an escape, the redaction mark).
  void piece(std::string_view text) {
    if (full_) return;
    if (out_.size() + text.size() > limit_) {
      full_ = true;
      return;
    }
    out_ += text;
  }
  // Appends source text from `text` at `at`, one character or escape; returns bytes consumed.
  std::size_t character(std::string_view text, std::size_t at) {
    const auto b = static_cast<unsigned char>(text[at]);
    if (b == '\n') return piece("\\n"), 1;
    if (b == '\r') return piece("\\r"), 1;
    if (b == '\t') return piece("\\t"), 1;
    const std::size_t n = utf8_length(text, at);
    if (n == 0 || b < 0x20 || b == 0x7F) {
      static constexpr char hex[] = "0123456789ABCDEF";
      const char escape[] = {'\\', 'x', hex[b >> 4], hex[b & 0xF]};
      piece(std::string_view(escape, sizeof escape));
      return 1;
    }
    piece(text.substr(at, n));
    return n;
  }

 private:
  std::size_t limit_;
  std::string out_;
  bool full_ = false;
};

// The end of the JSON string whose opening quote is at `at` (just past its closing quote, or
// the end of the text when it is not closed).
std::size_t string_end(std::string_view text, std::size_t at) {
  for (std::size_t i = at + 1; i < text.size(); ++i) {
    if (text[i] == '\\') {
      ++i;
    } else if (text[i] == '"') {
      return i + 1;
    }
  }
  return text.size();
}

std::size_t skip_spaces(std::string_view text, std::size_t at) {
  while (at < text.size() && (text[at] == ' ' || text[at] == '\t' || text[at] == '\n' || text[at] == '\r')) ++at;
  return at;
}

// The end of the JSON value at `at` that is not a string: a whole object or array (strings
// inside skipped), or a bare token up to the next separator.
std::size_t other_value_end(std::string_view text, std::size_t at) {
  if (text[at] != '{' && text[at] != '[') {
    while (at < text.size() && std::string_view(",}] \t\r\n").find(text[at]) == std::string_view::npos) ++at;
    return at;
  }
  std::size_t depth = 0;
  while (at < text.size()) {
    const char c = text[at];
    if (c == '"') {
      at = string_end(text, at);
      continue;
    }
    ++at;
    if (c == '{' || c == '[') ++depth;
    if ((c == '}' || c == ']') && --depth == 0) break;
  }
  return at;
}


// "Cookie: ...", "Set-Cookie: ..." and "device_id=..." in plain text or inside a string, up
// to `to`; returns `at` when none starts there.
std::size_t plain_secret(Writer& out, std::string_view text, std::size_t at, std::size_t to) {
  for (const std::string_view marker : {std::string_view("cookie:"), std::string_view("device_id=")}) {
    if (at + marker.size() > to || !starts_folded(text, at, marker)) continue;
    out.piece(text.substr(at, marker.size()));
    out.piece(kRedacted);
    const std::string_view stops = marker.back() == ':' ? "\r\n\"\\" : "&;\r\n\"\\ ";
    std::size_t end = at + marker.size();
    while (end < to && stops.find(text[end]) == std::string_view::npos) ++end;
    return end;
  }
  return at;
}

// Source text from `from` to `to`, with plain secrets redacted.
std::size_t copy(Writer& out, std::string_view text, std::size_t from, std::size_t to) {
  while (from < to && !out.full()) {
    if (const std::size_t after = plain_secret(out, text, from, to); after != from) {
      from = after;
      continue;
    }
    from += out.character(text, from);
  }
  return from;
}

// A JSON member whose key is at `at`, or any other string; returns where reading goes on.
std::size_t member_or_string(Writer& out, std::string_view text, std::size_t at) {
  const std::size_t end = string_end(text, at);
  const std::string_view key = text.substr(at + 1, end - at >= 2 ? end - at - 2 : 0);
  const std::size_t colon = skip_spaces(text, end);
  if (!secret_key(key) || colon >= text.size() || text[colon] != ':') return copy(out, text, at, end);
  const std::size_t value = skip_spaces(text, colon + 1);
  copy(out, text, at, value);
  if (value >= text.size()) return value;
  if (text[value] == '"') {
    out.piece("\"");
    out.piece(kRedacted);
    out.piece("\"");
    return string_end(text, value);
  }
  out.piece(kRedacted);
  return other_value_end(text, value);
}

}  // namespace

std::string loggable_answer(std::string_view text, std::size_t limit) {
  Writer out(limit);
  std::size_t at = 0;
  while (at < text.size() && !out.full()) {
    if (text[at] == '"') {
      at = member_or_string(out, text, at);
      continue;
    }
    const std::size_t next = text.find('"', at);
    at = copy(out, text, at, next == std::string_view::npos ? text.size() : next);
  }
  std::string logged = out.take();
  if (at < text.size() || out.full()) logged += " [... " + std::to_string(text.size()) + " bytes in all]";
  return logged;
}

void log_answer(engine::Log& log, std::string_view label, std::string_view text, engine::LogLevel level) {
  log.write(level, std::string(label) + loggable_answer(text));
}

}  // namespace bv
