#pragma once

#include <array>
#include <cstddef>
#include <string_view>

namespace bv::protocol {

enum class Endpoint {
  Login,
  MainLevel,
  SubLevel,
  Question,
  LevelComplete,
  CoinUpdate,
  DailyCheckIn,
  CheckDailyReward,
  DailyTimer,
  UpdateDailyTimer,
  ClaimPrize,
  OwedPrizes,
  ReportQuestion,
};

inline constexpr std::size_t endpoint_count = 13;

// How an answer says it was refused: a number key at 0, or "error" set to true.
enum class StatusStyle { Number, ErrorFlag };

struct EndpointInfo {
  Endpoint endpoint;
  std::string_view setting;       // name of the settings key holding the path
  std::string_view default_path;  // path below the service's base address
  std::string_view status_key;    // "sucess", "Success", "success" or "error"
  StatusStyle status_style;
};

// In the order of the Endpoint enumeration.
const std::array<EndpointInfo, endpoint_count>& endpoints();
const EndpointInfo& endpoint_info(Endpoint endpoint);

}  // namespace bv::protocol
