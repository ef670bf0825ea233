#pragma once
// The service's endpoints, one row each: its name, the settings key that holds its path, the
// path below the service's base address, and how its answer says it was refused. The name
// (`Endpoint::Login`), the table and the client's list of paths all come from these rows, so
// adding an endpoint is its row here, its request record (requests.h, naming the endpoint) and
// its rule in the service (server/api_routes.cpp).
#include <array>
#include <cstddef>
#include <string_view>

// row(name, settings key, default path, status key, status style)
#define BV_ENDPOINT_ROWS(row)                                                               \
  row(Login, "LoginLink", "login", "sucess", Number)                                        \
  row(MainLevel, "MainLevelLink", "main_levels", "success", Number)                         \
  row(SubLevel, "SubLevelLink", "sub_levels", "success", Number)                            \
  row(Question, "QuestionLink", "questions", "success", Number)                             \
  row(LevelComplete, "LevelCompleteLink", "level_complete", "Success", Number)              \
  row(CoinUpdate, "CoinUpdateLink", "coin_update", "sucess", Number)                        \
  row(DailyCheckIn, "DailyCheckInLink", "daily_check_in", "error", ErrorFlag)               \
  row(CheckDailyReward, "CheckDailyRewardLink", "check_daily_reward", "success", Number)    \
  row(DailyTimer, "DailyTimerLink", "daily_timer", "error", ErrorFlag)                      \
  row(UpdateDailyTimer, "UpdateDailyTimerLink", "update_daily_timer", "error", ErrorFlag)   \
  row(ClaimPrize, "ClaimPrizeLink", "claim_prize", "success", Number)                       \
  row(OwedPrizes, "OwedPrizesLink", "owed_prizes", "success", Number)                       \
  row(ReportQuestion, "ReportQuestionLink", "report_question", "success", Number)

namespace bv::protocol {

#define BV_ENDPOINT_NAME(name, setting, path, status, style) name,
enum class Endpoint { BV_ENDPOINT_ROWS(BV_ENDPOINT_NAME) };
#undef BV_ENDPOINT_NAME

// How an answer says it was refused: a number key at 0, or "error" set to true.
enum class StatusStyle { Number, ErrorFlag };

struct EndpointInfo {
  Endpoint endpoint;
  std::string_view setting;       // name of the settings key holding the path
  std::string_view default_path;  // path below the service's base address
  std::string_view status_key;    // "sucess", "Success", "success" or "error"
  StatusStyle status_style;
};

#define BV_ENDPOINT_INFO(name, setting, path, status, style) EndpointInfo{Endpoint::name, setting, path, status, StatusStyle::style},
inline constexpr std::array kEndpoints{BV_ENDPOINT_ROWS(BV_ENDPOINT_INFO)};
#undef BV_ENDPOINT_INFO

inline constexpr std::size_t endpoint_count = kEndpoints.size();

// In the order of the Endpoint enumeration.
inline constexpr const std::array<EndpointInfo, endpoint_count>& endpoints() { return kEndpoints; }
inline constexpr const EndpointInfo& endpoint_info(Endpoint endpoint) { return kEndpoints[static_cast<std::size_t>(endpoint)]; }

}  // namespace bv::protocol
