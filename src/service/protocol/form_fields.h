#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "service/protocol/update_category.h"

namespace bv::protocol {

// Form fields in wire order, values as text (integers in decimal).
using FormFields = std::vector<std::pair<std::string, std::string>>;

inline std::string form_text(const std::string& value) { return value; }
inline std::string form_text(std::int32_t value) { return std::to_string(value); }
inline std::string form_text(UpdateCategory value) { return std::to_string(static_cast<std::int32_t>(value)); }

template <class Request>
FormFields form_fields(const Request& request) {
  FormFields out;
  Request::each_field(request, [&](std::string_view key, const auto& value) {
    out.emplace_back(std::string(key), form_text(value));
  });
  return out;
}

}  // namespace bv::protocol
