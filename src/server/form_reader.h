#pragma once

#include <charconv>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>

#include "service/protocol/answer_batch.h"
#include "service/protocol/form_fields.h"
#include "service/protocol/operation_key.h"
#include "service/protocol/report_reasons.h"
#include "service/protocol/update_category.h"

namespace bv::server {

// Decodes an application/x-www-form-urlencoded body ("+" is a space, %XX a byte) into
// fields in their order. A broken escape gives an error message instead.
std::optional<std::string> parse_form(std::string_view body, protocol::FormFields& out);

// The first field whose name or value is not well-formed UTF-8, as a message naming it.
std::optional<std::string> check_utf8(const protocol::FormFields& form);

// Longest text any text field may hold.
inline constexpr std::size_t longest_form_text = 256;

// Strict reading of one field value: integers in plain decimal (an optional "-", no leading
// zeros, no spaces or other signs) within 32 or 64 bits; UpdateCategory as 0, 1 or 2; an
// operation key as protocol::is_operation_key says. Returns false when malformed.
bool read_form_value(std::string_view text, std::string& out);
bool read_form_value(std::string_view text, std::int32_t& out);
bool read_form_value(std::string_view text, std::int64_t& out);
bool read_form_value(std::string_view text, protocol::UpdateCategory& out);
bool read_form_value(std::string_view text, protocol::OperationKey& out);
bool read_form_value(std::string_view text, protocol::ReportReason& out);
bool read_form_value(std::string_view text, protocol::AnswerBatch& out);

// What a field of that type must be, for the message on a malformed one.
constexpr const char* expected_form(const std::int32_t*) { return "a 32-bit integer in plain decimal"; }
constexpr const char* expected_form(const std::int64_t*) { return "a 64-bit integer in plain decimal"; }
constexpr const char* expected_form(const protocol::UpdateCategory*) { return "0, 1 or 2"; }
constexpr const char* expected_form(const protocol::OperationKey*) {
  return "1 to 64 of the characters A-Z a-z 0-9 - _ .";
}
constexpr const char* expected_form(const protocol::ReportReason*) { return "a reason from 1 to 5"; }
constexpr const char* expected_form(const protocol::AnswerBatch*) {
  return "0 to 500 items QUE_ID:OUTCOME joined by \",\", OUTCOME r or w, then b, then p";
}
constexpr const char* expected_form(const std::string*) { return "text"; }

// Fills `request` from the form through its field list. Every listed field must be there
// exactly once and well formed, the optional ones at most once; fields it does not list are
// ignored. Returns the first problem as a message, or nothing when the request is complete.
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
    using Field = std::remove_cvref_t<decltype(value)>;
    if constexpr (protocol::is_optional_field<Field>::value) {
      if (found == nullptr) return;
      if (!read_form_value(*found, value.emplace())) {
        problem = "field \"" + std::string(key) + "\" must be " + expected_form(&*value);
      }
    } else if (found == nullptr) {
      problem = "missing field \"" + std::string(key) + "\"";
    } else if (!read_form_value(*found, value)) {
      problem = "field \"" + std::string(key) + "\" must be " + expected_form(&value);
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
