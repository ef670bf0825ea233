#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace bv::protocol {

// A number as written in the text.
struct JsonNumber {
  std::string_view text;
  bool integral = false;    // no fraction, no exponent
  bool fits_int64 = false;  // integral and representable in 64 bits
  std::int64_t value = 0;
};

// A strict JSON reader over the answer text that records are filled from directly,
// without building a document first. Syntax errors throw DecodeError at once; a value
// of the wrong type is noted and skipped so that broken JSON is reported as such even
// when a type error comes first.
class JsonCursor {
 public:
  explicit JsonCursor(std::string_view text) : text_(text) {}

  void skip_space();
  bool at_end() const { return pos_ >= text_.size(); }
  char peek() const { return at_end() ? '\0' : text_[pos_]; }
  bool consume(char ch);
  void expect(char ch);

  // The JSON type of the next value, for messages: "string", "number", ...
  std::string_view next_type() const;

  std::string_view read_key(std::string& scratch);
  void read_string(std::string& out);
  JsonNumber read_number();
  bool read_literal_bool();
  void skip_value();
  nlohmann::json read_any();

  void enter();
  void leave() { --depth_; }

  void note_type_error(std::string message);
  // Throws the first noted type error, if any; also checks nothing follows the answer.
  void finish();

  [[noreturn]] void fail(std::string_view what) const;

 private:
  void read_string_into(std::string& out);
  void read_escape(std::string& out);
  void read_utf8(std::string& out);
  std::uint32_t read_hex4();
  void skip_literal(std::string_view word);

  std::string_view text_;
  std::size_t pos_ = 0;
  int depth_ = 0;
  std::optional<std::string> type_error_;
};

}  // namespace bv::protocol
