// The game's keys of question reports: valid keys for the wire, naming their question, and a
// fresh one for every report.
#include <gtest/gtest.h>

#include <random>
#include <set>

#include "service/report_id.h"

namespace bv {
namespace {

TEST(ReportId, KeysAreWireKeysOfTheirQuestionAndDifferFromReportToReport) {
  std::mt19937_64 random(7);
  std::set<std::string> seen;
  for (const std::int32_t que_id : {1, 1001, 2147483647, 1001}) {
    const protocol::OperationKey key = new_report_id(que_id, random);
    EXPECT_TRUE(protocol::is_operation_key(key.text)) << key.text;
    EXPECT_EQ(key.text.rfind("rq-" + std::to_string(que_id) + "-", 0), 0u) << key.text;
    EXPECT_EQ(key.text.size(), 3 + std::to_string(que_id).size() + 1 + 16) << key.text;
    EXPECT_TRUE(seen.insert(key.text).second) << "drawn twice: " << key.text;
  }
}

}  // namespace
}  // namespace bv
