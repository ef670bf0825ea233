#pragma once

#include <cstdint>

#include "server/content_pack.h"
#include "server/public_links.h"
#include "server/random_source.h"
#include "server/service_clock.h"
#include "server/store.h"
#include "server/time_zone.h"
#include "service/protocol/records.h"
#include "service/protocol/requests.h"

namespace bv::server {

struct RuleSettings {
  std::int32_t starting_coins = 100;
  std::int32_t level_award = 100;
  TimeZone time_zone = TimeZone::parse("UTC");
  std::int64_t vip_cooldown_s = 14400;
};

using MainLevelList = protocol::Wrapper<protocol::MainLevelEntity>;
using SubLevelList = protocol::Wrapper<protocol::SubLevelEntity>;
using QuestionSet = protocol::QuestionWrapper<protocol::QuestionEntity>;

// What the service decides, one operation per endpoint. The caller has checked that the
// request's user_id is the logged-in user. Each operation that changes state does so in
// one store transaction; a refusal changes nothing and answers the endpoint's status 0
// (or "error" true) with a message.
class GameRules {
 public:
  GameRules(const ContentPack& pack, PublicLinks links, Store& store, const Clock& clock, RandomSource& random,
            RuleSettings settings);

  // Creates the account on a device's first login; later logins answer the same account.
  protocol::WrapperUser login(const protocol::LoginRequest& request);
  const MainLevelList& main_levels() const { return main_levels_; }
  SubLevelList sub_levels(const protocol::SubLevelRequest& request);
  // Starts a play of the sub level when it is open.
  QuestionSet questions(const protocol::QuestionRequest& request);
  // Pays a play once; repeating the completion of a paid play answers success again and
  // changes nothing.
  protocol::LevelCompleteWrapper level_complete(const protocol::LevelCompleteRequest& request);
  protocol::UpdateCoinWrapper coin_update(const protocol::CoinUpdateRequest& request);
  protocol::DailyCheckInWrapper daily_check_in(const protocol::DailyCheckInRequest& request);
  protocol::CheckDailyRewardWrapper check_daily_reward(const protocol::CheckDailyRewardRequest& request);
  protocol::DailyTimerWrapper daily_timer(const protocol::DailyTimerRequest& request);
  protocol::UpdateDailyTimerWrapper update_daily_timer(const protocol::UpdateDailyTimerRequest& request);

 private:
  DailyState today(StoreTx& tx, std::int32_t user_id, std::int64_t now);
  // The day a check-in takes: today, or yesterday when its prize was shown and not taken and
  // today's has not been asked for yet.
  DailyState check_in_day(StoreTx& tx, std::int32_t user_id, std::int64_t now);
  VipState vip(StoreTx& tx, std::int32_t user_id, std::int64_t now);
  protocol::QuestionEntity question_entity(const ContentQuestion& q) const;

  const ContentPack& pack_;
  PublicLinks links_;
  Store& store_;
  const Clock& clock_;
  RandomSource& random_;
  RuleSettings settings_;
  MainLevelList main_levels_;
};

}  // namespace bv::server
