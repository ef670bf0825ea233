#pragma once

#include <cstddef>
#include <string_view>

#include <simdjson.h>

namespace bv::protocol {

// How much a decoded answer may hold. A list (and a value kept as sent) of more entries than
// this is refused before it grows further.
struct DecodeLimits {
  static constexpr std::size_t kDefaultMaxListEntries = 10'000;
  static constexpr const char* kSetting = "protocol.max_list_entries";
  std::size_t max_list_entries = kDefaultMaxListEntries;
};

// An answer text checked whole before any field is read, so that broken JSON is reported as
// such even when a value of the wrong type comes first; then read once, front to back, by the
// record readers (simdjson's on-demand parser: no tree of the whole answer is built, so the
// parse takes about 7 times the text at most). Cannot be copied or moved: values point into it.
class AnswerDocument {
 public:
  // Throws DecodeError "the answer is not JSON: ..." for anything but one JSON value.
  explicit AnswerDocument(std::string_view text);
  AnswerDocument(const AnswerDocument&) = delete;
  AnswerDocument& operator=(const AnswerDocument&) = delete;

  // The document, rewound to its start after the check.
  simdjson::ondemand::document& root() { return document_; }

 private:
  simdjson::padded_string text_;
  simdjson::ondemand::parser parser_;
  simdjson::ondemand::document document_;
};

// Throws DecodeError "the answer is not JSON: ..." for a parser error found while reading.
[[noreturn]] void not_json(simdjson::error_code code);

}  // namespace bv::protocol
