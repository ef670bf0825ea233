#include "service/protocol/answer_document.h"

#include <string>

#include "service/protocol/decode_error.h"

namespace bv::protocol {
namespace {

// Deeper answers are refused rather than walked: reading them recurses once per level.
constexpr std::size_t max_depth = 256;
constexpr std::string_view byte_order_mark = "\xEF\xBB\xBF";

std::string_view reason(simdjson::error_code code) {
  switch (code) {
    case simdjson::DEPTH_ERROR: return "nested deeper than 256 levels";
    case simdjson::UTF8_ERROR: return "invalid UTF-8";
    case simdjson::EMPTY: return "no value";
    case simdjson::TAPE_ERROR:
      return "misplaced or missing commas, brackets, braces, colons or keys, or text after the answer";
    case simdjson::STRING_ERROR: return "bad escape or lone surrogate in a string";
    case simdjson::UNCLOSED_STRING: return "unterminated string";
    case simdjson::UNESCAPED_CHARS: return "control character in a string";
    case simdjson::NUMBER_ERROR: return "malformed number, or one too large to hold";
    case simdjson::T_ATOM_ERROR:
    case simdjson::F_ATOM_ERROR:
    case simdjson::N_ATOM_ERROR: return "misspelt true, false or null";
    default: return simdjson::error_message(code);
  }
}

[[noreturn]] void not_json(simdjson::error_code code) {
  if (code == simdjson::MEMALLOC) throw DecodeError("the answer could not be decoded: out of memory");
  throw DecodeError("the answer is not JSON: " + std::string(reason(code)));
}

}  // namespace

AnswerDocument::AnswerDocument(std::string_view text) {
  if (text.starts_with(byte_order_mark)) text.remove_prefix(byte_order_mark.size());
  if (const auto code = parser_.allocate(text.size(), max_depth)) not_json(code);
  if (const auto code = parser_.parse(text.data(), text.size()).get(root_)) not_json(code);
}

}  // namespace bv::protocol
