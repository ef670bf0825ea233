#include "service/protocol/json_read.h"

#include <charconv>
#include <cmath>
#include <limits>

#include "service/protocol/decode_error.h"

namespace bv::protocol {
namespace {

using simdjson::dom::element_type;

constexpr auto int_min = std::numeric_limits<std::int32_t>::min();
constexpr auto int_max = std::numeric_limits<std::int32_t>::max();

std::string_view type_name(JsonValue in) {
  switch (in.type()) {
    case element_type::ARRAY: return "array";
    case element_type::OBJECT: return "object";
    case element_type::STRING: return "string";
    case element_type::BOOL: return "boolean";
    case element_type::NULL_VALUE: return "null";
    default: return "number";
  }
}

[[noreturn]] void fail(const JsonPath& at, std::string_view what) {
  throw DecodeError(at.where() + ": " + std::string(what));
}

[[noreturn]] void out_of_range(const JsonPath& at, std::string_view value) {
  fail(at, std::string(value) + " is outside the 32-bit integer range");
}

void read_int(std::int64_t value, std::int32_t& out, const JsonPath& at) {
  if (value < int_min || value > int_max) out_of_range(at, std::to_string(value));
  out = static_cast<std::int32_t>(value);
}

// The parsed value of 50.0, 1e2 or -0.0 is whole; its text is gone, so a value out of range
// is shown as the number it stands for.
void read_whole_double(double value, std::int32_t& out, const JsonPath& at) {
  if (value != std::trunc(value)) fail(at, "expected a 32-bit integer, got a non-integer number");
  if (value < int_min || value > int_max) {
    char text[32];
    const auto end = std::abs(value) < 1e18 ? std::to_chars(text, text + sizeof text, static_cast<std::int64_t>(value))
                                            : std::to_chars(text, text + sizeof text, value);
    out_of_range(at, std::string_view(text, static_cast<std::size_t>(end.ptr - text)));
  }
  out = static_cast<std::int32_t>(value);
}

// "7" and "-12" count; spaces, "+", fractions and anything else do not.
void read_int_text(JsonValue in, std::string_view text, std::int32_t& out, const JsonPath& at) {
  const char* end = text.data() + text.size();
  std::int32_t value = 0;
  const auto [stop, error] = std::from_chars(text.data(), end, value);
  if (stop == end && error == std::errc::result_out_of_range) out_of_range(at, "\"" + std::string(text) + "\"");
  if (stop != end || error != std::errc{}) type_mismatch(in, at, "a 32-bit integer");
  out = value;
}

// The answer's depth is bounded when it is parsed, so this recursion is too.
nlohmann::json to_nlohmann(JsonValue in) {
  switch (in.type()) {
    case element_type::OBJECT: {
      nlohmann::json out = nlohmann::json::object();
      const simdjson::dom::object members = in.get_object().value_unsafe();
      for (const simdjson::dom::key_value_pair member : members) {
        out[std::string(member.key)] = to_nlohmann(member.value);
      }
      return out;
    }
    case element_type::ARRAY: {
      nlohmann::json out = nlohmann::json::array();
      const simdjson::dom::array items = in.get_array().value_unsafe();
      for (const JsonValue item : items) out.push_back(to_nlohmann(item));
      return out;
    }
    case element_type::STRING: return std::string(in.get_string().value_unsafe());
    case element_type::INT64: return in.get_int64().value_unsafe();
    case element_type::UINT64: return in.get_uint64().value_unsafe();
    case element_type::DOUBLE: return in.get_double().value_unsafe();
    case element_type::BOOL: return in.get_bool().value_unsafe();
    default: return nullptr;
  }
}

}  // namespace

void type_mismatch(JsonValue in, const JsonPath& at, std::string_view expected) {
  fail(at, "expected " + std::string(expected) + ", got " + std::string(type_name(in)));
}

void read_value(JsonValue in, std::int32_t& out, const JsonPath& at) {
  switch (in.type()) {
    case element_type::INT64: return read_int(in.get_int64().value_unsafe(), out, at);
    case element_type::UINT64: return out_of_range(at, std::to_string(in.get_uint64().value_unsafe()));
    case element_type::DOUBLE: return read_whole_double(in.get_double().value_unsafe(), out, at);
    case element_type::STRING: return read_int_text(in, in.get_string().value_unsafe(), out, at);
    default: type_mismatch(in, at, "a 32-bit integer");
  }
}

void read_value(JsonValue in, bool& out, const JsonPath& at) {
  if (!in.is_bool()) type_mismatch(in, at, "true or false");
  out = in.get_bool().value_unsafe();
}

void read_value(JsonValue in, std::string& out, const JsonPath& at) {
  if (!in.is_string()) type_mismatch(in, at, "a string");
  out.assign(in.get_string().value_unsafe());
}

void read_value(JsonValue in, nlohmann::json& out, const JsonPath&) { out = to_nlohmann(in); }

}  // namespace bv::protocol
