/*
 * Turns a record into JSON by walking its each_field, choosing a to_wire overload per field type
 * and recursing through vectors and nested records. Optionals are unwrapped only as record fields,
 * since no overload takes one.
 */
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <type_traits>
#include <vector>

#include <nlohmann/json.hpp>

#include "service/protocol/record.h"

namespace bv::protocol {

inline nlohmann::json to_wire(std::int32_t value) { return value; }
inline nlohmann::json to_wire(std::int64_t value) { return value; }
inline nlohmann::json to_wire(bool value) { return value; }
inline nlohmann::json to_wire(const std::string& value) { return value; }
inline nlohmann::json to_wire(const nlohmann::json& value) { return value; }

template <Record T>
nlohmann::json to_wire(const T& record);

template <class T>
struct is_optional : std::false_type {};
template <class T>
struct is_optional<std::optional<T>> : std::true_type {};

// Must stay above the record overload's body: argument-dependent lookup does not search this
// namespace for a std::vector<std::string>.
template <class T>
nlohmann::json to_wire(const std::vector<T>& values) {
  // Starting from array() makes an empty vector come out as [] and not null.
  nlohmann::json out = nlohmann::json::array();
  for (const auto& v : values) out.push_back(to_wire(v));
  return out;
}

template <Record T>
nlohmann::json to_wire(const T& record) {
  nlohmann::json out = nlohmann::json::object();
  T::each_field(record, [&](std::string_view key, const auto& field) {
    using Field = std::remove_cvref_t<decltype(field)>;
    if constexpr (is_optional<Field>::value) {
      // An absent nested object is left out.
      if (field) out[std::string(key)] = to_wire(*field);
    } else {
      out[std::string(key)] = to_wire(field);
    }
  });
  return out;
}

}  // namespace bv::protocol
