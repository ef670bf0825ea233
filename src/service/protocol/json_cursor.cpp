/*
 * Reads JSON straight from the text by moving one position forward, checking syntax as it goes.
 * Callers look at the next byte, call the matching reader and skip white space between tokens
 * themselves, since the readers for single values expect to start on the value's first byte.
 * Broken syntax throws at once with the byte position, while a type error is stored until
 * finish(), which must come last.
 */
#include "service/protocol/json_cursor.h"

#include "service/protocol/decode_error.h"

namespace bv::protocol {
namespace {

// Bounds the recursion of skip_value, so deep nesting ends in an error and not in stack overflow.
// The message in enter() spells the number out and must change with it.
constexpr int max_depth = 256;

bool is_digit(char ch) { return ch >= '0' && ch <= '9'; }

// Expects a code point that is no surrogate; read_escape has already joined or refused those.
// U+20AC takes the three-byte branch and becomes E2 82 AC.
void append_utf8(std::string& out, std::uint32_t cp) {
  if (cp < 0x80) {
    out += static_cast<char>(cp);
  } else if (cp < 0x800) {
    out += static_cast<char>(0xC0 | (cp >> 6));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else if (cp < 0x10000) {
    out += static_cast<char>(0xE0 | (cp >> 12));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (cp >> 18));
    out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  }
}

}  // namespace

void JsonCursor::fail(std::string_view what) const {
  throw DecodeError("the answer is not JSON: " + std::string(what) + " at byte " + std::to_string(pos_));
}

void JsonCursor::skip_space() {
  while (pos_ < text_.size()) {
    const char ch = text_[pos_];
    if (ch != ' ' && ch != '\n' && ch != '\r' && ch != '\t') return;
    ++pos_;
  }
}

bool JsonCursor::consume(char ch) {
  if (peek() != ch) return false;
  ++pos_;
  return true;
}

void JsonCursor::expect(char ch) {
  if (at_end()) fail("unexpected end of text");
  if (!consume(ch)) fail(std::string("expected '") + ch + "'");
}

void JsonCursor::enter() {
  // The 256th open level still passes and the 257th throws. Each successful enter() needs its
  // leave().
  if (++depth_ > max_depth) fail("nested deeper than 256 levels");
}

std::string_view JsonCursor::next_type() const {
  switch (peek()) {
    case '"': return "string";
    case '{': return "object";
    case '[': return "array";
    case 't':
    case 'f': return "boolean";
    case 'n': return "null";
    // Anything unrecognised, even the end of the text, is called a number here; read_number is
    // what rejects it.
    default: return "number";
  }
}

void JsonCursor::note_type_error(std::string message) {
  // Later errors are dropped, so the message names the first one met.
  if (!type_error_) type_error_ = std::move(message);
}

void JsonCursor::finish() {
  skip_space();
  // Checked before the stored type error, so that trailing text is reported as broken JSON even
  // when both are present.
  if (!at_end()) fail("unexpected text after the answer");
  if (type_error_) throw DecodeError(*type_error_);
}

// The result points either into the answer text or into scratch, so it must be used before scratch
// changes.
std::string_view JsonCursor::read_key(std::string& scratch) {
  if (peek() != '"') fail(at_end() ? "unexpected end of text" : "expected a key");
  // Fast path: keys without escapes are viewed in place.
  const std::size_t start = pos_ + 1;
  std::size_t i = start;
  while (i < text_.size()) {
    const auto ch = static_cast<unsigned char>(text_[i]);
    if (ch == '"') {
      pos_ = i + 1;
      return text_.substr(start, i - start);
    }
    // The position has not moved yet, so read_string below starts again at the opening quote and
    // handles escapes, UTF-8 and errors.
    if (ch == '\\' || ch < 0x20 || ch >= 0x80) break;
    ++i;
  }
  scratch.clear();
  read_string(scratch);
  return scratch;
}

void JsonCursor::read_string(std::string& out) {
  expect('"');
  out.clear();
  read_string_into(out);
}

void JsonCursor::read_string_into(std::string& out) {
  while (true) {
    // Plain ASCII is copied a run at a time; the byte that stops the run decides what happens
    // next.
    std::size_t run = pos_;
    while (run < text_.size()) {
      const auto ch = static_cast<unsigned char>(text_[run]);
      if (ch == '"' || ch == '\\' || ch < 0x20 || ch >= 0x80) break;
      ++run;
    }
    out.append(text_.data() + pos_, run - pos_);
    pos_ = run;
    if (at_end()) fail("unterminated string");
    const auto ch = static_cast<unsigned char>(text_[pos_]);
    if (ch == '"') {
      ++pos_;
      return;
    }
    if (ch == '\\') {
      read_escape(out);
    } else if (ch < 0x20) {
      fail("control character in a string");
    } else {
      read_utf8(out);
    }
  }
}

void JsonCursor::read_escape(std::string& out) {
  ++pos_;
  if (at_end()) fail("unterminated string");
  const char ch = text_[pos_++];
  switch (ch) {
    case '"': out += '"'; return;
    case '\\': out += '\\'; return;
    case '/': out += '/'; return;
    case 'b': out += '\b'; return;
    case 'f': out += '\f'; return;
    case 'n': out += '\n'; return;
    case 'r': out += '\r'; return;
    case 't': out += '\t'; return;
    case 'u': break;
    default: fail("bad escape in a string");
  }
  std::uint32_t cp = read_hex4();
  if (cp >= 0xDC00 && cp <= 0xDFFF) fail("lone low surrogate in a string");
  if (cp >= 0xD800 && cp <= 0xDBFF) {
    if (!consume('\\') || !consume('u')) fail("lone high surrogate in a string");
    const std::uint32_t low = read_hex4();
    if (low < 0xDC00 || low > 0xDFFF) fail("bad surrogate pair in a string");
    // Each half carries ten bits: D83D and DE00 give 10000 + F400 + 200 = 1F600, all in hex.
    cp = 0x10000 + ((cp - 0xD800) << 10) + (low - 0xDC00);
  }
  append_utf8(out, cp);
}

std::uint32_t JsonCursor::read_hex4() {
  // The position never passes the end, so this subtraction cannot wrap.
  if (text_.size() - pos_ < 4) fail("short \\u escape");
  std::uint32_t cp = 0;
  for (int i = 0; i < 4; ++i) {
    const char ch = text_[pos_++];
    cp <<= 4;
    if (is_digit(ch)) cp |= static_cast<std::uint32_t>(ch - '0');
    else if (ch >= 'a' && ch <= 'f') cp |= static_cast<std::uint32_t>(ch - 'a' + 10);
    else if (ch >= 'A' && ch <= 'F') cp |= static_cast<std::uint32_t>(ch - 'A' + 10);
    else fail("bad \\u escape");
  }
  return cp;
}

// Copies one UTF-8 sequence, refusing overlong forms, surrogates and values past U+10FFFF.
void JsonCursor::read_utf8(std::string& out) {
  const auto lead = static_cast<unsigned char>(text_[pos_]);
  int extra = 0;
  std::uint32_t cp = 0;
  // C0 and C1 are left out because they could start nothing but overlong two-byte forms.
  if (lead >= 0xC2 && lead <= 0xDF) {
    extra = 1;
    cp = lead & 0x1F;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    extra = 2;
    cp = lead & 0x0F;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    extra = 3;
    cp = lead & 0x07;
  } else {
    fail("invalid UTF-8 in a string");
  }
  if (text_.size() - pos_ <= static_cast<std::size_t>(extra)) fail("invalid UTF-8 in a string");
  for (int i = 1; i <= extra; ++i) {
    const auto next = static_cast<unsigned char>(text_[pos_ + static_cast<std::size_t>(i)]);
    if ((next & 0xC0) != 0x80) fail("invalid UTF-8 in a string");
    cp = (cp << 6) | (next & 0x3F);
  }
  // E0 80 AF decodes to 2F, which fits in one byte, and is refused here.
  const bool overlong = (extra == 2 && cp < 0x800) || (extra == 3 && cp < 0x10000);
  if (overlong || (cp >= 0xD800 && cp <= 0xDFFF) || cp > 0x10FFFF) fail("invalid UTF-8 in a string");
  out.append(text_.data() + pos_, static_cast<std::size_t>(extra) + 1);
  pos_ += static_cast<std::size_t>(extra) + 1;
}

JsonNumber JsonCursor::read_number() {
  const std::size_t start = pos_;
  JsonNumber number;
  const bool negative = consume('-');
  if (!is_digit(peek())) fail(at_end() ? "unexpected end of text" : "expected a value");
  std::uint64_t magnitude = 0;
  bool overflow = false;
  // A leading zero stands alone: "012" stops after the 0, and the caller then trips over the "12".
  if (peek() == '0') {
    ++pos_;
  } else {
    while (is_digit(peek())) {
      const auto digit = static_cast<std::uint64_t>(text_[pos_++] - '0');
      // Tests before multiplying, so the magnitude cannot wrap. Digits are still consumed after an
      // overflow, to keep the whole number in the text.
      if (magnitude > (UINT64_MAX - digit) / 10) overflow = true;
      else magnitude = magnitude * 10 + digit;
    }
  }
  number.integral = true;
  if (consume('.')) {
    number.integral = false;
    if (!is_digit(peek())) fail("expected a digit after '.'");
    while (is_digit(peek())) ++pos_;
  }
  if (peek() == 'e' || peek() == 'E') {
    number.integral = false;
    ++pos_;
    if (!consume('+')) consume('-');
    if (!is_digit(peek())) fail("expected a digit in the exponent");
    while (is_digit(peek())) ++pos_;
  }
  number.text = text_.substr(start, pos_ - start);
  constexpr auto limit = static_cast<std::uint64_t>(INT64_MAX);
  // The negative side reaches one further: -9223372036854775808 fits, while the same digits
  // without the sign do not and leave value at 0.
  if (number.integral && !overflow && magnitude <= limit + (negative ? 1 : 0)) {
    number.fits_int64 = true;
    // Negating while unsigned avoids signed overflow for the lowest value.
    number.value = negative ? static_cast<std::int64_t>(0 - magnitude) : static_cast<std::int64_t>(magnitude);
  }
  return number;
}

void JsonCursor::skip_literal(std::string_view word) {
  if (text_.substr(pos_, word.size()) != word) fail("expected a value");
  pos_ += word.size();
}

bool JsonCursor::read_literal_bool() {
  if (peek() == 't') {
    skip_literal("true");
    return true;
  }
  // Whatever does not start with 't' must spell "false", or this throws.
  skip_literal("false");
  return false;
}

// Skipped values are checked as strictly as those that are kept.
void JsonCursor::skip_value() {
  std::string scratch;
  switch (peek()) {
    case '"':
      read_string(scratch);
      return;
    case 't':
    case 'f':
      read_literal_bool();
      return;
    case 'n':
      skip_literal("null");
      return;
    case '[':
      ++pos_;
      enter();
      skip_space();
      if (!consume(']')) {
        do {
          skip_space();
          skip_value();
          skip_space();
        } while (consume(','));
        expect(']');
      }
      leave();
      return;
    case '{':
      ++pos_;
      enter();
      skip_space();
      if (!consume('}')) {
        do {
          skip_space();
          read_key(scratch);
          skip_space();
          expect(':');
          skip_space();
          skip_value();
          skip_space();
        } while (consume(','));
        expect('}');
      }
      leave();
      return;
    default:
      read_number();
  }
}

nlohmann::json JsonCursor::read_any() {
  const std::size_t start = pos_;
  // Finds where the value ends and applies this reader's syntax and depth rules before the slice
  // is parsed into a document.
  skip_value();
  const std::string_view value = text_.substr(start, pos_ - start);
  try {
    return nlohmann::json::parse(value);
  } catch (const nlohmann::json::exception& e) {
    // Rethrown so that callers meet one error type for bad answers.
    throw DecodeError(std::string("the answer is not JSON: ") + e.what());
  }
}

}  // namespace bv::protocol
