#include "service/protocol/json_read.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <string>

#include "service/protocol/decode_error.h"

namespace bv::protocol {
namespace {

using simdjson::ondemand::json_type;

std::string_view type_name(json_type type) {
  switch (type) {
    case json_type::array: return "array";
    case json_type::object: return "object";
    case json_type::string: return "string";
    case json_type::boolean: return "boolean";
    case json_type::null: return "null";
    default: return "number";
  }
}

[[noreturn]] void fail(const JsonPath& at, std::string_view what) {
  throw DecodeError(at.where() + ": " + std::string(what));
}

// "32-bit" or "64-bit", for messages.
template <class Int>
std::string_view width_name() {
  return sizeof(Int) == 4 ? "32-bit" : "64-bit";
}

template <class Int>
[[noreturn]] void out_of_range(const JsonPath& at, std::string_view value) {
  fail(at, std::string(value) + " is outside the " + std::string(width_name<Int>()) + " integer range");
}

template <class Int>
void read_int(std::int64_t value, Int& out, const JsonPath& at) {
  if (value < std::numeric_limits<Int>::min() || value > std::numeric_limits<Int>::max()) {
    out_of_range<Int>(at, std::to_string(value));
  }
  out = static_cast<Int>(value);
}

// The shortest text that reads back as `value`, as std::to_chars writes it (which not every
// standard library offers for floating point). The game never changes the C locale.
std::string shortest_text(double value) {
  char text[32];
  for (int digits = 1; digits <= 17; ++digits) {
    std::snprintf(text, sizeof text, "%.*g", digits, value);
    if (std::strtod(text, nullptr) == value) break;
  }
  return text;
}

// The parsed value of 50.0, 1e2 or -0.0 is whole; its text is gone, so a value out of range
// is shown as the number it stands for. Doubles beyond 2^63 do not convert, so the bounds are
// compared as doubles (2^63 itself is just out of range).
template <class Int>
void read_whole_double(double value, Int& out, const JsonPath& at) {
  if (value != std::trunc(value)) fail(at, "expected a " + std::string(width_name<Int>()) + " integer, got a non-integer number");
  if (value < static_cast<double>(std::numeric_limits<Int>::min()) ||
      value >= -static_cast<double>(std::numeric_limits<Int>::min())) {
    out_of_range<Int>(at, std::abs(value) < 1e18 ? std::to_string(static_cast<std::int64_t>(value)) : shortest_text(value));
  }
  out = static_cast<Int>(value);
}

// "7" and "-12" count; spaces, "+", fractions and anything else do not.
template <class Int>
void read_int_text(std::string_view text, Int& out, const JsonPath& at) {
  const char* end = text.data() + text.size();
  Int value = 0;
  const auto [stop, error] = std::from_chars(text.data(), end, value);
  // A hostile answer's digits may run for megabytes: the message shows their start only.
  if (stop == end && error == std::errc::result_out_of_range) {
    out_of_range<Int>(at, "\"" + std::string(text.substr(0, 32)) + (text.size() > 32 ? "...\"" : "\""));
  }
  if (stop != end || error != std::errc{}) {
    type_mismatch(json_type::string, at, "a " + std::string(width_name<Int>()) + " integer");
  }
  out = value;
}

template <class T>
T get_or_fail(simdjson::simdjson_result<T> result) {
  T value{};
  if (const auto code = std::move(result).get(value)) not_json(code);
  return value;
}

// The number's own text, read before the number: simdjson 3.0.1 reads some fractions of 19 or
// more digits as 0 without an error (9.223372036854775808e18), so fractions are read again from
// their text.
// simdjson gives the token itself or as a result, depending on its version.
[[maybe_unused]] std::string_view token_of(std::string_view token) { return token; }
[[maybe_unused]] std::string_view token_of(simdjson::simdjson_result<std::string_view> token) { return get_or_fail(std::move(token)); }

std::string_view number_text(JsonValue& in) {
  std::string_view raw = token_of(in.raw_json_token());
  while (!raw.empty() && (raw.back() == ' ' || raw.back() == '\t' || raw.back() == '\n' || raw.back() == '\r')) raw.remove_suffix(1);
  return raw;
}

// The game never changes the C locale, so strtod reads JSON's decimal point.
double fraction_value(std::string_view text) { return std::strtod(std::string(text).c_str(), nullptr); }

// The answer's depth is bounded when it is checked, so this recursion is too. `budget` counts
// the values still allowed.
nlohmann::json to_nlohmann(JsonValue in, std::size_t& budget, const JsonPath& at, const DecodeLimits& limits) {
  if (budget == 0) too_many(at, limits, "values");
  --budget;
  switch (type_of(in)) {
    case json_type::object: {
      nlohmann::json out = nlohmann::json::object();
      for (auto member : get_or_fail(in.get_object())) {
        simdjson::ondemand::field field = get_or_fail(std::move(member));
        const std::string key(get_or_fail(field.unescaped_key()));
        out[key] = to_nlohmann(field.value(), budget, at, limits);
      }
      return out;
    }
    case json_type::array: {
      nlohmann::json out = nlohmann::json::array();
      for (auto item : get_or_fail(in.get_array())) out.push_back(to_nlohmann(get_or_fail(std::move(item)), budget, at, limits));
      return out;
    }
    case json_type::string: return std::string(get_or_fail(in.get_string()));
    case json_type::number: {
      const std::string_view text = number_text(in);
      simdjson::ondemand::number number = get_or_fail(in.get_number());
      switch (number.get_number_type()) {
        case simdjson::ondemand::number_type::signed_integer: return number.get_int64();
        case simdjson::ondemand::number_type::unsigned_integer: return number.get_uint64();
        default: return fraction_value(text);
      }
    }
    case json_type::boolean: return get_or_fail(in.get_bool());
    default: return nullptr;
  }
}

}  // namespace

json_type type_of(JsonValue& in) { return get_or_fail(in.type()); }

void type_mismatch(json_type type, const JsonPath& at, std::string_view expected) {
  fail(at, "expected " + std::string(expected) + ", got " + std::string(type_name(type)));
}

void too_many(const JsonPath& at, const DecodeLimits& limits, std::string_view what) {
  fail(at, "more than " + std::to_string(limits.max_list_entries) + " " + std::string(what));
}

namespace {

template <class Int>
void read_integer(JsonValue in, Int& out, const JsonPath& at) {
  const json_type type = type_of(in);
  const std::string expected = "a " + std::string(width_name<Int>()) + " integer";
  if (type == json_type::string) return read_int_text(get_or_fail(in.get_string()), out, at);
  if (type != json_type::number) type_mismatch(type, at, expected);
  const std::string_view text = number_text(in);
  simdjson::ondemand::number number = get_or_fail(in.get_number());
  switch (number.get_number_type()) {
    case simdjson::ondemand::number_type::signed_integer: return read_int(number.get_int64(), out, at);
    case simdjson::ondemand::number_type::unsigned_integer:
      return out_of_range<Int>(at, std::to_string(number.get_uint64()));
    default: return read_whole_double(fraction_value(text), out, at);
  }
}

}  // namespace

void read_value(JsonValue in, std::int32_t& out, const JsonPath& at, const DecodeLimits&) { read_integer(in, out, at); }
void read_value(JsonValue in, std::int64_t& out, const JsonPath& at, const DecodeLimits&) { read_integer(in, out, at); }

void read_value(JsonValue in, bool& out, const JsonPath& at, const DecodeLimits&) {
  const json_type type = type_of(in);
  if (type != json_type::boolean) type_mismatch(type, at, "true or false");
  out = get_or_fail(in.get_bool());
}

void read_value(JsonValue in, std::string& out, const JsonPath& at, const DecodeLimits&) {
  const json_type type = type_of(in);
  if (type != json_type::string) type_mismatch(type, at, "a string");
  out.assign(get_or_fail(in.get_string()));
}

void read_value(JsonValue in, nlohmann::json& out, const JsonPath& at, const DecodeLimits& limits) {
  std::size_t budget = limits.max_list_entries;
  out = to_nlohmann(in, budget, at, limits);
}

}  // namespace bv::protocol
