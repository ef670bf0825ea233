#include "service/protocol/json_read.h"

#include <cmath>
#include <cstdlib>
#include <limits>

namespace bv::protocol {

void type_mismatch(JsonCursor& in, const JsonPath& at, std::string_view expected) {
  if (in.at_end()) in.fail("unexpected end of text");
  in.note_type_error(at.where() + ": expected " + std::string(expected) + ", got " + std::string(in.next_type()));
  in.skip_value();
}

void read_value(JsonCursor& in, std::int32_t& out, const JsonPath& at) {
  if (in.next_type() != "number") return type_mismatch(in, at, "a 32-bit integer");
  const JsonNumber number = in.read_number();
  constexpr auto lo = std::numeric_limits<std::int32_t>::min();
  constexpr auto hi = std::numeric_limits<std::int32_t>::max();
  if (number.fits_int64 && number.value >= lo && number.value <= hi) {
    out = static_cast<std::int32_t>(number.value);
    return;
  }
  const double approx = std::strtod(std::string(number.text).c_str(), nullptr);
  if (number.integral || (approx == std::floor(approx) && (approx < lo || approx > hi))) {
    in.note_type_error(at.where() + ": " + std::string(number.text) + " is outside the 32-bit integer range");
  } else {
    in.note_type_error(at.where() + ": expected a 32-bit integer, got a non-integer number");
  }
}

void read_value(JsonCursor& in, bool& out, const JsonPath& at) {
  if (in.next_type() != "boolean") return type_mismatch(in, at, "true or false");
  out = in.read_literal_bool();
}

void read_value(JsonCursor& in, std::string& out, const JsonPath& at) {
  if (in.next_type() != "string") return type_mismatch(in, at, "a string");
  in.read_string(out);
}

}  // namespace bv::protocol
