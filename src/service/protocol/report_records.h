#pragma once

#include <cstdint>
#include <string>

namespace bv::protocol {

// Report-question answer: "success" 1 when the report is taken, now or before ("repeat" true:
// this report id, or this player's earlier report of the question, was answered before and
// nothing changed now). "reason" is the reason on record, the first report's.
struct ReportQuestionWrapper {
  std::int32_t success = 0;
  std::string message;
  std::string report_id;
  std::int32_t que_id = 0;
  std::int32_t reason = 0;
  bool repeat = false;

  template <class Self, class Visit>
  static void each_field(Self& self, Visit&& visit) {
    visit("success", self.success);
    visit("message", self.message);
    visit("report_id", self.report_id);
    visit("que_id", self.que_id);
    visit("reason", self.reason);
    visit("repeat", self.repeat);
  }
};

}  // namespace bv::protocol
