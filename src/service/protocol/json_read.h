#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>
#include <simdjson.h>

#include "service/protocol/answer_document.h"
#include "service/protocol/json_path.h"
#include "service/protocol/record.h"

namespace bv::protocol {

// Readers from a checked answer into record fields, in one pass front to back. A key fills the
// field of the same name; missing keys and null keep the field's default. A value that does
// not fit its field, or a list longer than the limits allow, throws DecodeError naming the key:
// the first error ends the decode.
using JsonValue = simdjson::ondemand::value;

[[noreturn]] void type_mismatch(simdjson::ondemand::json_type type, const JsonPath& at, std::string_view expected);
[[noreturn]] void too_many(const JsonPath& at, const DecodeLimits& limits, std::string_view what);
simdjson::ondemand::json_type type_of(JsonValue& in);

// Whole numbers in any JSON form, and strings holding exactly a decimal integer.
void read_value(JsonValue in, std::int32_t& out, const JsonPath& at, const DecodeLimits& limits);
void read_value(JsonValue in, std::int64_t& out, const JsonPath& at, const DecodeLimits& limits);
void read_value(JsonValue in, bool& out, const JsonPath& at, const DecodeLimits& limits);
void read_value(JsonValue in, std::string& out, const JsonPath& at, const DecodeLimits& limits);
// Fields declared with no fixed form keep whatever JSON value came (up to the entry limit in all).
void read_value(JsonValue in, nlohmann::json& out, const JsonPath& at, const DecodeLimits& limits);

template <Record T>
void read_value(JsonValue in, T& out, const JsonPath& at, const DecodeLimits& limits);
template <class T>
void read_value(JsonValue in, std::vector<T>& out, const JsonPath& at, const DecodeLimits& limits);
template <class T>
void read_value(JsonValue in, std::optional<T>& out, const JsonPath& at, const DecodeLimits& limits);

// A member or list element: null leaves the field as it was.
template <class F>
void read_field(JsonValue in, F& out, const JsonPath& at, const DecodeLimits& limits) {
  bool null = false;
  if (in.is_null().get(null) != simdjson::SUCCESS || !null) read_value(in, out, at, limits);
}

// The members of an object, each to the field of the same name; undeclared keys are skipped.
template <Record T>
void read_members(simdjson::ondemand::object members, T& out, const JsonPath& at, const DecodeLimits& limits) {
  for (auto member : members) {
    simdjson::ondemand::field field;
    if (const auto code = std::move(member).get(field)) not_json(code);
    std::string_view key;
    if (const auto code = field.unescaped_key().get(key)) not_json(code);
    // Keys are case-sensitive.
    bool matched = false;
    T::each_field(out, [&](std::string_view name, auto& value) {
      if (matched || name != key) return;
      matched = true;
      read_field(field.value(), value, JsonPath(at, name), limits);
    });
  }
}

template <class T>
void read_value(JsonValue in, std::vector<T>& out, const JsonPath& at, const DecodeLimits& limits) {
  const auto type = type_of(in);
  if (type != simdjson::ondemand::json_type::array) type_mismatch(type, at, "an array");
  simdjson::ondemand::array items;
  if (const auto code = in.get_array().get(items)) not_json(code);
  out.clear();
  for (auto item : items) {
    if (out.size() >= limits.max_list_entries) too_many(at, limits, "entries");
    simdjson::ondemand::value value;
    if (const auto code = std::move(item).get(value)) not_json(code);
    const std::size_t index = out.size();
    read_field(value, out.emplace_back(), JsonPath(at, index), limits);
  }
}

template <class T>
void read_value(JsonValue in, std::optional<T>& out, const JsonPath& at, const DecodeLimits& limits) {
  read_value(in, out.emplace(), at, limits);
}

template <Record T>
void read_value(JsonValue in, T& out, const JsonPath& at, const DecodeLimits& limits) {
  const auto type = type_of(in);
  if (type != simdjson::ondemand::json_type::object) type_mismatch(type, at, "a JSON object");
  simdjson::ondemand::object members;
  if (const auto code = in.get_object().get(members)) not_json(code);
  read_members(members, out, at, limits);
}

// The answer's root, which must be an object of the record.
template <Record T>
void read_root(simdjson::ondemand::document& document, T& out, const DecodeLimits& limits) {
  simdjson::ondemand::json_type type;
  if (const auto code = document.type().get(type)) not_json(code);
  if (type != simdjson::ondemand::json_type::object) type_mismatch(type, JsonPath{}, "a JSON object");
  simdjson::ondemand::object members;
  if (const auto code = document.get_object().get(members)) not_json(code);
  read_members(members, out, JsonPath{}, limits);
}

}  // namespace bv::protocol
