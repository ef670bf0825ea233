/*
 * Checks the text form that requests take before they are sent and the table of endpoints they are
 * sent to. Request structs are turned into form fields and compared with literal lists, first with
 * their defaults and then with the optional fields set. The answer batch is also read back, since
 * its compact text has a parser as well as a writer. Operation keys are tested for length and
 * alphabet, and the endpoint table for its order, setting names and default paths.
 */
#include <gtest/gtest.h>

#include "service/protocol/endpoints.h"
#include "service/protocol/requests.h"

namespace bv::protocol {
namespace {

// One request's outcome beside its expectation. The name is printed on failure, because the loops
// give no other hint of which row differed.
struct FieldsCase {
  const char* name;
  Endpoint endpoint;
  FormFields fields;
  FormFields expected;
};

// Takes any request type that has an endpoint and a fields() method, so requests without a common
// base can share one table. The fields are built here, while the temporary request is still alive.
FieldsCase row(const char* name, const auto& request, FormFields expected) {
  return {name, request.endpoint, request.fields(), std::move(expected)};
}

// The rows also fix defaults: the question request sends user_type 2 and the completion sends
// earn_coin 100 without either being set. The coin update writes -5 as it stands, so fields() does
// not judge amounts, and award id 5000000000 needs more than 32 bits.
TEST(ProtocolRequests, SendFieldsInWireOrder) {
  const FieldsCase cases[] = {
      row("login", LoginRequest{"dev-1", "12/18/2024 9:22:05 AM"},
          {{"device_id", "dev-1"}, {"signup_time", "12/18/2024 9:22:05 AM"}}),
      row("main levels", MainLevelRequest{}, {}),
      row("sub levels", SubLevelRequest{7, 3}, {{"user_id", "7"}, {"main_level_id", "3"}}),
      row("questions", QuestionRequest{.device_id = "dev-1", .user_id = 7, .current_time = "t", .main_level_id = 3, .sub_level_id = 301},
          {{"device_id", "dev-1"}, {"user_type", "2"}, {"user_id", "7"}, {"current_time", "t"}, {"main_level_id", "3"}, {"sub_level_id", "301"}}),
      row("level complete", LevelCompleteRequest{.user_id = 7, .sub_level_id = 301, .main_level_id = 3},
          {{"user_id", "7"}, {"sub_level_id", "301"}, {"main_level_id", "3"}, {"earn_coin", "100"}, {"earn_type", "coin"}}),
      row("coin update", CoinUpdateRequest{7, -5, UpdateCategory::MINUS}, {{"user_id", "7"}, {"coin", "-5"}, {"type", "2"}}),
      row("daily check in", DailyCheckInRequest{7}, {{"user_id", "7"}}),
      row("check daily reward", CheckDailyRewardRequest{8}, {{"user_id", "8"}}),
      row("daily timer", DailyTimerRequest{9}, {{"user_id", "9"}}),
      row("update daily timer", UpdateDailyTimerRequest{10}, {{"user_id", "10"}}),
      row("claim prize", ClaimPrizeRequest{11, 5000000000}, {{"user_id", "11"}, {"award_id", "5000000000"}}),
      row("owed prizes", OwedPrizesRequest{12}, {{"user_id", "12"}}),
      row("report question", ReportQuestionRequest{13, 1001, ReportReason::WRONG_PICTURE, OperationKey{"r-1"}},
          {{"user_id", "13"}, {"que_id", "1001"}, {"reason", "3"}, {"report_id", "r-1"}}),
  };
  for (const auto& c : cases) EXPECT_EQ(c.fields, c.expected) << c.name;
}

// The fields added later go out only when set, so a service that does not know them sees the
// first form.
TEST(ProtocolRequests, OptionalFieldsAreSentOnlyWhenSet) {
  // Optional fields come after the fixed ones, and each is independent where the rows show it: a
  // purchase_id can go without an item, and a play_id without answers.
  const FieldsCase cases[] = {
      row("level complete of a play", LevelCompleteRequest{.user_id = 7, .sub_level_id = 301, .main_level_id = 3, .play_id = 42},
          {{"user_id", "7"}, {"sub_level_id", "301"}, {"main_level_id", "3"}, {"earn_coin", "100"}, {"earn_type", "coin"},
           {"play_id", "42"}}),
      row("a purchase", CoinUpdateRequest{7, 600, UpdateCategory::MINUS, OperationKey{"p-1"}, 2},
          {{"user_id", "7"}, {"coin", "600"}, {"type", "2"}, {"purchase_id", "p-1"}, {"item", "2"}}),
      row("a spend without an item", CoinUpdateRequest{7, 5, UpdateCategory::MINUS, OperationKey{"p-2"}},
          {{"user_id", "7"}, {"coin", "5"}, {"type", "2"}, {"purchase_id", "p-2"}}),
      row("a check-in that claims every prize", DailyCheckInRequest{7, 1}, {{"user_id", "7"}, {"award_claims", "1"}}),
      row("level complete with its answers",
          LevelCompleteRequest{.user_id = 7, .sub_level_id = 301, .main_level_id = 3, .play_id = 42,
                               .answers = AnswerBatch{{{3001, true, false, false}, {3002, false, true, true}}}},
          {{"user_id", "7"}, {"sub_level_id", "301"}, {"main_level_id", "3"}, {"earn_coin", "100"}, {"earn_type", "coin"},
           {"play_id", "42"}, {"answers", "3001:r,3002:wbp"}}),
  };
  for (const auto& c : cases) EXPECT_EQ(c.fields, c.expected) << c.name;
}

// An item is the question id, a colon, then r or w for the first flag, with b and p added for the
// second and third. So {3002, false, true, true} is written 3002:wbp. Every accepted text here
// must be written back unchanged, which is why variant spellings have to be refused.
TEST(ProtocolRequests, AnswerBatchesReadBackAsWrittenAndRefuseAnythingElse) {
  const std::pair<const char*, std::vector<QuestionAnswer>> good[] = {
      {"", {}},
      {"1001:r", {{1001, true, false, false}}},
      {"1:w,22:rb,333:wp,4444:rbp", {{1, false, false, false}, {22, true, true, false}, {333, false, false, true}, {4444, true, true, true}}},
      {"2147483647:w", {{2147483647, false, false, false}}},
  };
  for (const auto& [text, items] : good) {
    const auto batch = parse_answer_batch(text);
    // Stops the test on a failed parse, as the next lines dereference the batch.
    ASSERT_TRUE(batch) << text;
    EXPECT_EQ(batch->items, items) << text;
    EXPECT_EQ(answer_batch_text(*batch), text);
  }
  // Builds a batch of exactly longest_answer_batch items, with a comma before each item but the
  // first. Every item has id 1, so repeated ids are accepted by the parser.
  std::string longest;
  for (std::size_t i = 0; i < longest_answer_batch; ++i) longest += (i ? ",1:r" : "1:r");
  EXPECT_TRUE(parse_answer_batch(longest));
  // Flags must keep their order, so rpb fails where rbp passes. Ids start at 1, take no sign or
  // leading zero and must fit 32 signed bits: 2147483647 is read above, 2147483648 is not. The
  // last text is one item over the limit.
  for (const std::string& bad : std::vector<std::string>{",", "1001:r,", ",1001:r", "1001", "1001:", "1001:x", "1001:rr", "1001:rpb", "0:r",
                                "01:r", "-1:r", "+1:r", "2147483648:r", "1001:r 1002:w", ":r", longest + ",1:r"}) {
    EXPECT_FALSE(parse_answer_batch(bad)) << bad.substr(0, 40);
  }
}

// A key has 1 to 64 characters; the accepted samples use letters, digits, dot, underscore and
// hyphen. Separators, spaces, percent signs and bytes outside ASCII are refused.
TEST(ProtocolRequests, OperationKeysAreShortPlainText) {
  for (const char* good : {"a", "p-1", "123e4567-e89b-12d3-a456-426614174000", "A.b_C-9"}) {
    EXPECT_TRUE(is_operation_key(good)) << good;
  }
  EXPECT_TRUE(is_operation_key(std::string(64, 'x')));
  EXPECT_FALSE(is_operation_key(std::string(65, 'x')));
  for (const char* bad : {"", " ", "a b", "a/b", "a:b", "a%20", "\xc3\xa9"}) EXPECT_FALSE(is_operation_key(bad)) << bad;
}

TEST(ProtocolRequests, EndpointTableNamesSettingsAndDefaultPaths) {
  const std::pair<const char*, const char*> expected[] = {
      {"LoginLink", "login"},
      {"MainLevelLink", "main_levels"},
      {"SubLevelLink", "sub_levels"},
      {"QuestionLink", "questions"},
      {"LevelCompleteLink", "level_complete"},
      {"CoinUpdateLink", "coin_update"},
      {"DailyCheckInLink", "daily_check_in"},
      {"CheckDailyRewardLink", "check_daily_reward"},
      {"DailyTimerLink", "daily_timer"},
      {"UpdateDailyTimerLink", "update_daily_timer"},
      {"ClaimPrizeLink", "claim_prize"},
      {"OwedPrizesLink", "owed_prizes"},
      {"ReportQuestionLink", "report_question"},
  };
  // The sizes must agree before the loop, which indexes both tables with the same i.
  ASSERT_EQ(endpoints().size(), std::size(expected));
  for (std::size_t i = 0; i < endpoints().size(); ++i) {
    // Each row sits at the index equal to its enum value, so a new endpoint has to be added at the
    // same place in the enum and the table.
    EXPECT_EQ(static_cast<std::size_t>(endpoints()[i].endpoint), i);
    EXPECT_EQ(endpoints()[i].setting, expected[i].first);
    EXPECT_EQ(endpoints()[i].default_path, expected[i].second);
  }
  // Follows a request type's own endpoint constant to its row, not just the table by index.
  EXPECT_EQ(endpoint_info(UpdateDailyTimerRequest::endpoint).setting, "UpdateDailyTimerLink");
}

}  // namespace
}  // namespace bv::protocol
