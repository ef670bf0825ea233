/*
 * Checks an answer in full before a reader gets it: the constructor copies the text, visits each
 * value once, then rewinds the document for the real read. The visit is needed because simdjson's
 * on-demand parser examines a value only when it is asked for, so a fault near the end would
 * otherwise show after earlier fields were filled. Parser errors pass through check to not_json,
 * which throws, so the code after a check can rely on its value.
 */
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
    // The number is spelled out in this text, so change it together with max_depth.
    case simdjson::DEPTH_ERROR: return "nested deeper than 256 levels";
    case simdjson::UTF8_ERROR: return "invalid UTF-8";
    case simdjson::EMPTY: return "no value";
    case simdjson::TAPE_ERROR:
    case simdjson::INCOMPLETE_ARRAY_OR_OBJECT:
    case simdjson::TRAILING_CONTENT:
      return "misplaced or missing commas, brackets, braces, colons or keys, or text after the answer";
    case simdjson::STRING_ERROR: return "bad escape or lone surrogate in a string";
    case simdjson::UNCLOSED_STRING: return "unterminated string";
    case simdjson::UNESCAPED_CHARS: return "control character in a string";
    case simdjson::NUMBER_ERROR:
    case simdjson::NUMBER_OUT_OF_RANGE: return "malformed number, or one too large to hold";
    case simdjson::T_ATOM_ERROR:
    case simdjson::F_ATOM_ERROR:
    case simdjson::N_ATOM_ERROR: return "misspelt true, false or null";
    default: return simdjson::error_message(code);
  }
}

void check(simdjson::error_code code) {
  if (code != simdjson::SUCCESS) not_json(code);
}

// Reads every value once, so that any fault of the text shows before a field is filled.
void walk(simdjson::ondemand::value value, std::size_t depth);

// Container is the document itself for the root and a value for anything nested.
template <class Container>
void walk_members(Container& container, std::size_t depth) {
  // The root container counts as depth 1, so 256 nested containers pass and the 257th is refused.
  if (depth > max_depth) not_json(simdjson::DEPTH_ERROR);
  simdjson::ondemand::object members;
  check(container.get_object().get(members));
  for (auto member : members) {
    simdjson::ondemand::field field;
    check(std::move(member).get(field));
    std::string_view key;
    // Decoding the key, though it is not used, brings out a bad escape in it.
    check(field.unescaped_key().get(key));
    walk(field.value(), depth + 1);
  }
}

template <class Container>
void walk_items(Container& container, std::size_t depth) {
  if (depth > max_depth) not_json(simdjson::DEPTH_ERROR);
  simdjson::ondemand::array items;
  check(container.get_array().get(items));
  for (auto item : items) {
    simdjson::ondemand::value value;
    check(std::move(item).get(value));
    walk(value, depth + 1);
  }
}

// Scalars, read through whatever holds them (a value, or a document that is one scalar).
template <class Holder>
void walk_scalar(Holder& holder, simdjson::ondemand::json_type type) {
  using simdjson::ondemand::json_type;
  switch (type) {
    case json_type::number: {
      simdjson::ondemand::number number;
      // The number is dropped; fetching it is what makes the parser check its spelling and range.
      check(holder.get_number().get(number));
      return;
    }
    case json_type::string: {
      std::string_view text;
      check(holder.get_string().get(text));
      return;
    }
    case json_type::boolean: {
      bool flag = false;
      check(holder.get_bool().get(flag));
      return;
    }
    case json_type::null: {
      bool null = false;
      check(holder.is_null().get(null));
      // The type is judged from the first letter, so the word itself still has to be confirmed as
      // null.
      if (!null) not_json(simdjson::N_ATOM_ERROR);
      return;
    }
    // walk and the constructor send objects and arrays elsewhere, so neither reaches this switch.
    default: not_json(simdjson::TAPE_ERROR);
  }
}

void walk(simdjson::ondemand::value value, std::size_t depth) {
  simdjson::ondemand::json_type type;
  check(value.type().get(type));
  if (type == simdjson::ondemand::json_type::object) return walk_members(value, depth);
  if (type == simdjson::ondemand::json_type::array) return walk_items(value, depth);
  walk_scalar(value, type);
}

}  // namespace

void not_json(simdjson::error_code code) {
  // Kept apart because running out of memory says nothing about whether the text is JSON.
  if (code == simdjson::MEMALLOC) throw DecodeError("the answer could not be decoded: out of memory");
  throw DecodeError("the answer is not JSON: " + std::string(reason(code)));
}

AnswerDocument::AnswerDocument(std::string_view text) {
  if (text.starts_with(byte_order_mark)) text.remove_prefix(byte_order_mark.size());
  // The copy adds the spare bytes simdjson may read past the end, and lets the caller's text go
  // once the constructor returns.
  text_ = simdjson::padded_string(text);
  // Room above our own limit, so the parser never meets its own.
  check(parser_.allocate(text_.size(), max_depth + 4));
  check(parser_.iterate(text_).get(document_));
  simdjson::ondemand::json_type type;
  check(document_.type().get(type));
  if (type == simdjson::ondemand::json_type::object) {
    walk_members(document_, 1);
  } else if (type == simdjson::ondemand::json_type::array) {
    walk_items(document_, 1);
  } else {
    walk_scalar(document_, type);
  }
  // Inside the text after the root value means something follows it.
  const char* after = nullptr;
  // Success is the failing case: once all the text is used up, current_location gives an error
  // instead. For "{} 1" it still points at the 1.
  if (document_.current_location().get(after) == simdjson::SUCCESS) not_json(simdjson::TRAILING_CONTENT);
  // The parser only moves forward, so without this the record readers would start at the end.
  document_.rewind();
}

}  // namespace bv::protocol
