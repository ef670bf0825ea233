/*
 * Converts report reasons to display text and wire numbers back to reasons.
 */
#include "service/protocol/report_reasons.h"

namespace bv::protocol {

std::string_view report_reason_text(ReportReason reason) {
  switch (reason) {
    case ReportReason::WRONG_ANSWER: return "Wrong answer";
    case ReportReason::UNCLEAR_QUESTION: return "Unclear question";
    case ReportReason::WRONG_PICTURE: return "Wrong picture";
    case ReportReason::OFFENSIVE: return "Offensive";
    case ReportReason::DUPLICATE: return "Duplicate";
  }
  // Reached only by a value cast from a number that is no enumerator.
  return "Unknown reason";
}

std::optional<ReportReason> report_reason(std::int32_t number) {
  // Matching against the list keeps a number such as 6 from becoming a reason; a new enumerator
  // must join report_reasons to be found here.
  for (const ReportReason r : report_reasons) {
    if (static_cast<std::int32_t>(r) == number) return r;
  }
  return std::nullopt;
}

}  // namespace bv::protocol
