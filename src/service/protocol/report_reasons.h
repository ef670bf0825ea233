#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

namespace bv::protocol {

// Why a player reports a question, sent as its number in the "reason" form field. The numbers
// are the wire's; the texts are what the report card shows, in this order.
enum class ReportReason : std::int32_t {
  WRONG_ANSWER = 1,
  UNCLEAR_QUESTION = 2,
  WRONG_PICTURE = 3,
  OFFENSIVE = 4,
  DUPLICATE = 5,
};

inline constexpr std::array<ReportReason, 5> report_reasons{ReportReason::WRONG_ANSWER, ReportReason::UNCLEAR_QUESTION,
                                                            ReportReason::WRONG_PICTURE, ReportReason::OFFENSIVE,
                                                            ReportReason::DUPLICATE};

// "Wrong answer", "Unclear question", "Wrong picture", "Offensive", "Duplicate".
std::string_view report_reason_text(ReportReason reason);

// The reason of that number; nothing for any other number.
std::optional<ReportReason> report_reason(std::int32_t number);

}  // namespace bv::protocol
