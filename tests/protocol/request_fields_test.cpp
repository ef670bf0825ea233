#include <gtest/gtest.h>

#include "service/protocol/endpoints.h"
#include "service/protocol/requests.h"

namespace bv::protocol {
namespace {

struct FieldsCase {
  const char* name;
  Endpoint endpoint;
  FormFields fields;
  FormFields expected;
};

FieldsCase row(const char* name, const auto& request, FormFields expected) {
  return {name, request.endpoint, request.fields(), std::move(expected)};
}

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
  };
  for (const auto& c : cases) EXPECT_EQ(c.fields, c.expected) << c.name;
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
  };
  ASSERT_EQ(endpoints().size(), std::size(expected));
  for (std::size_t i = 0; i < endpoints().size(); ++i) {
    EXPECT_EQ(static_cast<std::size_t>(endpoints()[i].endpoint), i);
    EXPECT_EQ(endpoints()[i].setting, expected[i].first);
    EXPECT_EQ(endpoints()[i].default_path, expected[i].second);
  }
  EXPECT_EQ(endpoint_info(UpdateDailyTimerRequest::endpoint).setting, "UpdateDailyTimerLink");
}

}  // namespace
}  // namespace bv::protocol
