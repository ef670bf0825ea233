#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>
#include <simdjson.h>

#include "service/protocol/json_path.h"
#include "service/protocol/record.h"

namespace bv::protocol {

// Readers from a parsed answer into record fields. A key fills the field of the same name;
// missing keys and null keep the field's default. A value that does not fit its field throws
// DecodeError naming the key and what was expected.
using JsonValue = simdjson::dom::element;

[[noreturn]] void type_mismatch(JsonValue in, const JsonPath& at, std::string_view expected);

// Whole numbers in any JSON form, and strings holding exactly a decimal integer.
void read_value(JsonValue in, std::int32_t& out, const JsonPath& at);
void read_value(JsonValue in, bool& out, const JsonPath& at);
void read_value(JsonValue in, std::string& out, const JsonPath& at);
// Fields declared with no fixed form keep whatever JSON value came.
void read_value(JsonValue in, nlohmann::json& out, const JsonPath& at);

template <Record T>
void read_value(JsonValue in, T& out, const JsonPath& at);
template <class T>
void read_value(JsonValue in, std::vector<T>& out, const JsonPath& at);
template <class T>
void read_value(JsonValue in, std::optional<T>& out, const JsonPath& at);

// A member or list element: null leaves the field as it was.
template <class F>
void read_field(JsonValue in, F& out, const JsonPath& at) {
  if (!in.is_null()) read_value(in, out, at);
}

template <class T>
void read_value(JsonValue in, std::vector<T>& out, const JsonPath& at) {
  if (!in.is_array()) type_mismatch(in, at, "an array");
  const simdjson::dom::array items = in.get_array().value_unsafe();
  out.clear();
  out.reserve(items.size());
  for (const JsonValue item : items) {
    const std::size_t index = out.size();
    read_field(item, out.emplace_back(), JsonPath(at, index));
  }
}

template <class T>
void read_value(JsonValue in, std::optional<T>& out, const JsonPath& at) {
  read_value(in, out.emplace(), at);
}

template <Record T>
void read_value(JsonValue in, T& out, const JsonPath& at) {
  if (!in.is_object()) type_mismatch(in, at, "a JSON object");
  const simdjson::dom::object members = in.get_object().value_unsafe();
  for (const simdjson::dom::key_value_pair member : members) {
    // Keys are case-sensitive; undeclared keys are skipped.
    bool matched = false;
    T::each_field(out, [&](std::string_view name, auto& field) {
      if (matched || name != member.key) return;
      matched = true;
      read_field(member.value, field, JsonPath(at, name));
    });
  }
}

}  // namespace bv::protocol
