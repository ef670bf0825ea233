#pragma once
// The app state: the player's choices and the last service answers that several screens read.
// Every field starts empty or zero; nothing here is stored across runs.
#include <cstdint>
#include <optional>
#include <string>

#include "service/protocol/level_records.h"
#include "service/protocol/question_records.h"
#include "service/protocol/reward_records.h"
#include "service/protocol/user_records.h"

namespace bv {

struct AppState {
  using QuestionSet = protocol::QuestionWrapper<protocol::QuestionEntity>;
  using SubLevels = protocol::Wrapper<protocol::SubLevelEntity>;

  // The chosen main level and sub level; the question and completion requests send them.
  std::optional<std::string> whichMainLevelName;  // written by the name-based tap only; nothing reads it
  std::int32_t whichMainLevel = 0;
  std::int32_t whichSubLevel = 0;
  bool isSound = true;  // kept with the app state; nothing reads it (the switch is the sound manager's)

  // The last answer of each daily flow.
  std::optional<protocol::DailyCheckInWrapper> dailyCheck;  // nothing reads it
  std::optional<protocol::CheckDailyRewardWrapper> checkDailyReward;
  std::optional<protocol::DailyTimerWrapper> dailyTimer;
  bool isDoneTime = false;  // cleared by every daily-timer answer; nothing reads it
  std::optional<protocol::UpdateDailyTimerWrapper> updateDailyTimer;  // nothing reads it

  // The last decoded answers the screens share.
  std::optional<protocol::WrapperUser> getUser;  // the login; its user_id goes with every request
  std::optional<QuestionSet> getQue;
  std::optional<SubLevels> getSubLevel;
  std::int32_t subLevelMain = 0;  // the main level whose list getSubLevel is

  // Whether a network was reachable at the last connectivity check.
  bool isInternet = false;
};

}  // namespace bv
