#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "service/protocol/json_cursor.h"
#include "service/protocol/json_path.h"
#include "service/protocol/record.h"

namespace bv::protocol {

// Strict readers from the cursor into record fields. A value of the wrong type is noted
// on the cursor (naming the key and what was expected) and skipped.
void type_mismatch(JsonCursor& in, const JsonPath& at, std::string_view expected);

void read_value(JsonCursor& in, std::int32_t& out, const JsonPath& at);
void read_value(JsonCursor& in, bool& out, const JsonPath& at);
void read_value(JsonCursor& in, std::string& out, const JsonPath& at);
// Fields declared with no fixed form keep whatever JSON value came.
inline void read_value(JsonCursor& in, nlohmann::json& out, const JsonPath&) { out = in.read_any(); }

template <Record T>
void read_value(JsonCursor& in, T& out, const JsonPath& at);

template <class T>
void read_value(JsonCursor& in, std::vector<T>& out, const JsonPath& at) {
  if (in.peek() != '[') return type_mismatch(in, at, "an array");
  in.expect('[');
  in.enter();
  out.clear();
  in.skip_space();
  if (!in.consume(']')) {
    do {
      in.skip_space();
      const std::size_t index = out.size();
      read_value(in, out.emplace_back(), JsonPath(at, index));
      in.skip_space();
    } while (in.consume(','));
    in.expect(']');
  }
  in.leave();
}

// A nested object field: JSON null or a missing key both mean "absent".
template <class T>
void read_value(JsonCursor& in, std::optional<T>& out, const JsonPath& at) {
  if (in.peek() == 'n') {
    in.skip_value();
    out.reset();
    return;
  }
  read_value(in, out.emplace(), at);
}

template <Record T>
void read_value(JsonCursor& in, T& out, const JsonPath& at) {
  if (in.peek() != '{') return type_mismatch(in, at, "a JSON object");
  in.expect('{');
  in.enter();
  in.skip_space();
  if (!in.consume('}')) {
    std::string scratch;
    do {
      in.skip_space();
      const std::string_view key = in.read_key(scratch);
      in.skip_space();
      in.expect(':');
      in.skip_space();
      // Keys are case-sensitive; undeclared keys are skipped.
      bool matched = false;
      T::each_field(out, [&](std::string_view name, auto& field) {
        if (matched || name != key) return;
        matched = true;
        read_value(in, field, JsonPath(at, name));
      });
      if (!matched) in.skip_value();
      in.skip_space();
    } while (in.consume(','));
    in.expect('}');
  }
  in.leave();
}

}  // namespace bv::protocol
