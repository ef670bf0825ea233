#pragma once
// The app state: the player's choices and the last service answers that several screens read.
// Every field starts empty or zero; nothing here is stored across runs. Each is held for one
// owner, which alone writes it (session/held.h); everyone reads it through the owner's accessor.
#include <cstdint>
#include <optional>
#include <string>

#include "service/protocol/level_records.h"
#include "service/protocol/question_records.h"
#include "service/protocol/reward_records.h"
#include "service/protocol/user_records.h"
#include "session/held.h"

namespace bv {

class DailyRewards;
class Director;
class InternetCheck;
class MainLevel;
class PlayArea;
class SplashScreen;
class SubCategory;
class SubLevel;

struct AppState {
  using QuestionSet = protocol::QuestionWrapper<protocol::QuestionEntity>;
  using SubLevels = protocol::Wrapper<protocol::SubLevelEntity>;

  // The chosen main level and sub level, as the player last tapped them.
  Held<std::optional<std::string>, MainLevel> whichMainLevelName;  // the tapped tile's name: the sub level list's header
  Held<std::int32_t, MainLevel> whichMainLevel;
  Held<std::int32_t, SubCategory> whichSubLevel;
  Held<bool, Director> isSound;  // kept with the app state; nothing reads it (the switch is the sound manager's)

  // The last answer of each daily flow.
  Held<std::optional<protocol::DailyCheckInWrapper>, DailyRewards> dailyCheck;  // nothing reads it
  Held<std::optional<protocol::CheckDailyRewardWrapper>, DailyRewards> checkDailyReward;
  Held<std::optional<protocol::DailyTimerWrapper>, DailyRewards> dailyTimer;  // counted down by DailyRewards too
  Held<bool, DailyRewards> isDoneTime;  // cleared by every daily-timer answer; nothing reads it
  Held<std::optional<protocol::UpdateDailyTimerWrapper>, DailyRewards> updateDailyTimer;  // nothing reads it

  // The last decoded answers the screens share.
  Held<std::optional<protocol::WrapperUser>, SplashScreen> getUser;  // the login; its user_id goes with every request
  Held<std::optional<QuestionSet>, PlayArea> getQue;                 // the set of the round being played
  Held<std::optional<SubLevels>, SubLevel> getSubLevel;
  Held<std::int32_t, SubLevel> subLevelMain;  // the main level whose list getSubLevel is

  // Whether a network was reachable at the last connectivity check.
  Held<bool, InternetCheck> isInternet;
};

}  // namespace bv
