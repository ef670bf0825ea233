/*
 * Turns the raw text of a form body into typed values in stages. parse_form splits and decodes the
 * body into name and value pairs, check_utf8 then judges the decoded bytes, and the
 * read_form_value overloads convert one value each to the type of the request field it is meant
 * for. The first two return a message on failure and nothing on success, while the overloads
 * return true on success.
 */
#include "server/form_reader.h"

#include "server/utf8_text.h"

namespace bv::server {
namespace {

int hex_value(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

bool decode_component(std::string_view in, std::string& out) {
  out.clear();
  out.reserve(in.size());
  for (std::size_t i = 0; i < in.size(); ++i) {
    const char c = in[i];
    if (c == '+') {
      out += ' ';
    } else if (c == '%') {
      // Both digits must lie inside the text: for "%4" i + 2 equals the size of 2, so it is
      // refused before the reads below.
      if (i + 2 >= in.size()) return false;
      const int hi = hex_value(in[i + 1]);
      const int lo = hex_value(in[i + 2]);
      if (hi < 0 || lo < 0) return false;
      // "%C3" gives 12 * 16 + 3 = 195, a single byte; a character may span several escapes, so
      // UTF-8 can only be checked once the whole value is decoded.
      out += static_cast<char>(hi * 16 + lo);
      i += 2;
    } else {
      out += c;
    }
  }
  return true;
}

}  // namespace

std::optional<std::string> parse_form(std::string_view body, protocol::FormFields& out) {
  out.clear();
  std::size_t start = 0;
  while (start < body.size()) {
    const std::size_t end = std::min(body.find('&', start), body.size());
    const std::string_view pair = body.substr(start, end - start);
    // Without a further "&" end is the body's size, so start moves past it and the loop ends.
    start = end + 1;
    if (pair.empty()) continue;  // "a=1&&b=2" and a trailing "&" carry nothing
    const std::size_t eq = pair.find('=');
    std::string key;
    std::string value;
    // Splitting comes before decoding, so an escaped "%26" or "%3D" stays part of the text. A pair
    // without "=" is all key and has an empty value.
    if (!decode_component(pair.substr(0, eq), key) ||
        (eq != std::string_view::npos && !decode_component(pair.substr(eq + 1), value))) {
      return "form body has a broken %-escape";
    }
    out.emplace_back(std::move(key), std::move(value));
  }
  return std::nullopt;
}

std::optional<std::string> check_utf8(const protocol::FormFields& form) {
  for (const auto& [name, value] : form) {
    // The name goes into the message only when it is itself readable.
    if (!is_utf8(name)) return "a field name is not valid UTF-8";
    if (!is_utf8(value)) return "field \"" + name + "\" is not valid UTF-8";
  }
  return std::nullopt;
}

bool read_form_value(std::string_view text, std::string& out) {
  out.assign(text);
  return true;
}

namespace {

// The client writes integers as std::to_string does; "0100", "-0" or "+1" are not its
// forms, and reading them as numbers would let two texts name one amount.
template <class Int>
bool read_plain_decimal(std::string_view text, Int& out) {
  const std::string_view digits = text.starts_with('-') ? text.substr(1) : text;
  if (digits.empty() || digits.front() < '0' || digits.front() > '9') return false;
  // "0" passes; "0100" fails by its length, and "-0" because digits is one shorter than text.
  if (digits.front() == '0' && (digits.size() > 1 || digits.size() != text.size())) return false;
  Int value = 0;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  // from_chars stops at the first character it can't use without an error, so "12a" shows only in
  // end; a number too large for Int shows in ec. out is still untouched here.
  if (ec != std::errc() || end != text.data() + text.size()) return false;
  out = value;
  return true;
}

}  // namespace

bool read_form_value(std::string_view text, std::int32_t& out) { return read_plain_decimal(text, out); }
bool read_form_value(std::string_view text, std::int64_t& out) { return read_plain_decimal(text, out); }

bool read_form_value(std::string_view text, protocol::OperationKey& out) {
  if (!protocol::is_operation_key(text)) return false;
  out.text.assign(text);
  return true;
}

bool read_form_value(std::string_view text, protocol::ReportReason& out) {
  std::int32_t value = 0;
  if (!read_form_value(text, value)) return false;
  const auto reason = protocol::report_reason(value);
  if (!reason) return false;
  out = *reason;
  return true;
}

bool read_form_value(std::string_view text, protocol::AnswerBatch& out) {
  auto batch = protocol::parse_answer_batch(text);
  if (!batch) return false;
  out = std::move(*batch);
  return true;
}

bool read_form_value(std::string_view text, protocol::UpdateCategory& out) {
  std::int32_t value = 0;
  // The cast below checks nothing, so the range has to be settled first.
  if (!read_form_value(text, value) || value < 0 || value > 2) return false;
  out = static_cast<protocol::UpdateCategory>(value);
  return true;
}

}  // namespace bv::server
