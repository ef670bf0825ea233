#pragma once

#include <charconv>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>

#include "service/protocol/form_fields.h"
#include "service/protocol/update_category.h"

namespace bv::server {

// Decodes an application/x-www-form-urlencoded body ("+" is a space, %XX a byte) into
// fields in their order. A broken escape gives an error message instead.
std::optional<std::string> parse_form(std::string_view body, protocol::FormFields& out);

// The first field whose name or value is not well-formed UTF-8, as a message naming it.
std::optional<std::string> check_utf8(const protocol::FormFields& form);

// Longest text any text field may hold.
inline constexpr std::size_t longest_form_text = 256;

// Strict reading of one field value: decimal 32-bit integers with an optional "-", no
// spaces or signs besides; UpdateCategory as 0, 1 or 2. Returns false when malformed.
bool read_form_value(std::string_view text, std::string& out);
bool read_form_value(std::string_view text, std::int32_t& out);
bool read_form_value(std::string_view text, protocol::UpdateCategory& out);

// Fills `request` from the form through its field list. Every listed field must be there
// exactly once and well formed; fields it does not list are ignored. Returns the first
// problem as a message, or nothing when the request is complete.
template <class Request>
std::optional<std::string> read_request(const protocol::FormFields& form, Request& request) {
  std::optional<std::string> problem;
  Request::each_field(request, [&](std::string_view key, auto& value) {
    if (problem) return;
    const std::string* found = nullptr;
    for (const auto& [name, text] : form) {
      if (name != key) continue;
      if (found != nullptr) {
        problem = "field \"" + std::string(key) + "\" is given more than once";
        return;
      }
      found = &text;
    }
    if (found == nullptr) {
      problem = "missing field \"" + std::string(key) + "\"";
    } else if (!read_form_value(*found, value)) {
      using Field = std::remove_cvref_t<decltype(value)>;
      const char* expected = std::is_same_v<Field, protocol::UpdateCategory> ? "0, 1 or 2" : "a 32-bit integer";
      problem = "field \"" + std::string(key) + "\" must be " + expected;
    }
  });
  return problem;
}

// Limits of the request's text fields, the same on every endpoint: at most
// longest_form_text bytes each, and a device_id that is not empty. Returns the first
// field over its limits as a message.
template <class Request>
std::optional<std::string> check_limits(const Request& request) {
  std::optional<std::string> problem;
  Request::each_field(request, [&](std::string_view key, const auto& value) {
    if constexpr (std::is_same_v<std::remove_cvref_t<decltype(value)>, std::string>) {
      if (problem) return;
      if (key == "device_id" && value.empty()) {
        problem = "field \"device_id\" must not be empty";
      } else if (value.size() > longest_form_text) {
        problem = "field \"" + std::string(key) + "\" is longer than " + std::to_string(longest_form_text) + " bytes";
      }
    }
  });
  return problem;
}

}  // namespace bv::server
