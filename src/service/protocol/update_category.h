#pragma once

#include <cstdint>

namespace bv::protocol {

// Kind of a coin update, sent as its number in the "type" form field.
enum class UpdateCategory : std::int32_t { NONE = 0, PLUS = 1, MINUS = 2 };

}  // namespace bv::protocol
