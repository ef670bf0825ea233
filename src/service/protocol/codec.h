#pragma once

#include <optional>
#include <string_view>

#include <nlohmann/json.hpp>

#include "service/protocol/answer_document.h"
#include "service/protocol/decode_error.h"
#include "service/protocol/json_read.h"
#include "service/protocol/json_write.h"
#include "service/protocol/record.h"

namespace bv::protocol {

// Empty text (nothing received) gives no record and no error. Any other text must be a
// JSON object of the record (a leading byte-order mark is skipped), with no list longer than
// `limits` allows, or DecodeError says which key held what. The first error ends the decode.
template <Record T>
std::optional<T> decode(std::string_view text, const DecodeLimits& limits = {}) {
  if (text.empty()) return std::nullopt;
  AnswerDocument document(text);
  T record{};
  read_root(document.root(), record, limits);
  return record;
}

template <Record T>
nlohmann::json encode(const T& record) {
  return to_wire(record);
}

}  // namespace bv::protocol
