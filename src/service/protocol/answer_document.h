#pragma once

#include <string_view>

#include <simdjson.h>

namespace bv::protocol {

// An answer text parsed whole before any field is read, so that broken JSON is reported
// as such even when a value of the wrong type comes first. The root stays valid while
// this object lives; it cannot be copied or moved because the root points into it.
class AnswerDocument {
 public:
  // Throws DecodeError "the answer is not JSON: ..." for anything but one JSON value.
  explicit AnswerDocument(std::string_view text);
  AnswerDocument(const AnswerDocument&) = delete;
  AnswerDocument& operator=(const AnswerDocument&) = delete;

  simdjson::dom::element root() const { return root_; }

 private:
  simdjson::dom::parser parser_;
  simdjson::dom::element root_;
};

}  // namespace bv::protocol
