#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "service/protocol/answer_batch.h"
#include "service/protocol/operation_key.h"
#include "service/protocol/report_reasons.h"
#include "service/protocol/update_category.h"

namespace bv::protocol {

// Form fields in wire order, values as text (integers in decimal).
using FormFields = std::vector<std::pair<std::string, std::string>>;

inline std::string form_text(const std::string& value) { return value; }
inline std::string form_text(std::int32_t value) { return std::to_string(value); }
inline std::string form_text(std::int64_t value) { return std::to_string(value); }
inline std::string form_text(UpdateCategory value) { return std::to_string(static_cast<std::int32_t>(value)); }
inline std::string form_text(const OperationKey& value) { return value.text; }
inline std::string form_text(ReportReason value) { return std::to_string(static_cast<std::int32_t>(value)); }
inline std::string form_text(const AnswerBatch& value) { return answer_batch_text(value); }

template <class T>
struct is_optional_field : std::false_type {};
template <class T>
struct is_optional_field<std::optional<T>> : std::true_type {};

// Optional fields are the ones added after the first form of a request: left out when
// empty, so a service that does not know them sees the form it always saw.
template <class Request>
FormFields form_fields(const Request& request) {
  FormFields out;
  Request::each_field(request, [&](std::string_view key, const auto& value) {
    if constexpr (is_optional_field<std::remove_cvref_t<decltype(value)>>::value) {
      if (value) out.emplace_back(std::string(key), form_text(*value));
    } else {
      out.emplace_back(std::string(key), form_text(value));
    }
  });
  return out;
}

}  // namespace bv::protocol
