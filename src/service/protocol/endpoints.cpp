/*
 * Keeps one constant row per endpoint and finds a row by using the enumeration value as its index.
 * There is no search, so the rows must stand in the order of the Endpoint enumeration.
 */
#include "service/protocol/endpoints.h"

namespace bv::protocol {

const std::array<EndpointInfo, endpoint_count>& endpoints() {
  // Static, so the reference handed out stays valid after the call. The status keys differ in
  // spelling and case from row to row, and JSON keys compare exactly.
  static constexpr std::array<EndpointInfo, endpoint_count> table{{
      {Endpoint::Login, "LoginLink", "login", "sucess", StatusStyle::Number},
      {Endpoint::MainLevel, "MainLevelLink", "main_levels", "success", StatusStyle::Number},
      {Endpoint::SubLevel, "SubLevelLink", "sub_levels", "success", StatusStyle::Number},
      {Endpoint::Question, "QuestionLink", "questions", "success", StatusStyle::Number},
      {Endpoint::LevelComplete, "LevelCompleteLink", "level_complete", "Success", StatusStyle::Number},
      {Endpoint::CoinUpdate, "CoinUpdateLink", "coin_update", "sucess", StatusStyle::Number},
      {Endpoint::DailyCheckIn, "DailyCheckInLink", "daily_check_in", "error", StatusStyle::ErrorFlag},
      {Endpoint::CheckDailyReward, "CheckDailyRewardLink", "check_daily_reward", "success", StatusStyle::Number},
      {Endpoint::DailyTimer, "DailyTimerLink", "daily_timer", "error", StatusStyle::ErrorFlag},
      {Endpoint::UpdateDailyTimer, "UpdateDailyTimerLink", "update_daily_timer", "error", StatusStyle::ErrorFlag},
      {Endpoint::ClaimPrize, "ClaimPrizeLink", "claim_prize", "success", StatusStyle::Number},
      {Endpoint::OwedPrizes, "OwedPrizesLink", "owed_prizes", "success", StatusStyle::Number},
      {Endpoint::ReportQuestion, "ReportQuestionLink", "report_question", "success", StatusStyle::Number},
  }};
  return table;
}

const EndpointInfo& endpoint_info(Endpoint endpoint) {
  // Endpoint::Question has the value 3 and so picks the fourth row, "questions". A value outside
  // the enumeration would index past the table.
  return endpoints()[static_cast<std::size_t>(endpoint)];
}

}  // namespace bv::protocol
