#pragma once

#include <cstdint>
#include <string>

#include <nlohmann/json.hpp>

namespace bv::protocol {

// An accepted check-in names the prize it awarded: "award_id" (0 for a prize the game
// credits itself), its "reward_count" on the wheel, its "kind" (WinItems) and "reward".
struct DailyCheckInWrapper {
  bool error = false;
  std::int32_t video_watch = 0;
  std::int32_t reward = 0;
  std::string message;
  std::int64_t award_id = 0;
  std::int32_t reward_count = 0;
  std::int32_t kind = 0;

  template <class Self, class Visit>
  static void each_field(Self& self, Visit&& visit) {
    visit("error", self.error);
    visit("video_watch", self.video_watch);
    visit("reward", self.reward);
    visit("message", self.message);
    visit("award_id", self.award_id);
    visit("reward_count", self.reward_count);
    visit("kind", self.kind);
  }
};

// "success" 1: a daily prize is due; "reward_count" is its 1-based number.
struct CheckDailyRewardWrapper {
  std::int32_t success = 0;
  std::int32_t reward = 0;
  std::int32_t reward_count = 0;
  std::string message;

  template <class Self, class Visit>
  static void each_field(Self& self, Visit&& visit) {
    visit("success", self.success);
    visit("reward", self.reward);
    visit("reward_count", self.reward_count);
    visit("message", self.message);
  }
};

// "diff1" is a date-time whose wire form is not fixed; it is kept as sent and not read.
struct DailyTimerWrapper {
  bool error = false;
  std::int32_t reward_count = 0;
  std::string message;
  std::int32_t diff = 0;
  nlohmann::json diff1;

  template <class Self, class Visit>
  static void each_field(Self& self, Visit&& visit) {
    visit("error", self.error);
    visit("reward_count", self.reward_count);
    visit("message", self.message);
    visit("diff", self.diff);
    visit("diff1", self.diff1);
  }
};

// An accepted VIP spin names the prize it awarded: "award_id", "kind" (always COIN) and
// "amount" in coins, which "reward_count" selects on the wheel.
struct UpdateDailyTimerWrapper {
  bool error = false;
  std::int32_t reward_count = 0;
  std::string message;
  std::int32_t diff = 0;
  std::int32_t user_coin = 0;
  nlohmann::json diff1;
  std::int64_t award_id = 0;
  std::int32_t kind = 0;
  std::int32_t amount = 0;

  template <class Self, class Visit>
  static void each_field(Self& self, Visit&& visit) {
    visit("error", self.error);
    visit("reward_count", self.reward_count);
    visit("message", self.message);
    visit("diff", self.diff);
    visit("user_coin", self.user_coin);
    visit("diff1", self.diff1);
    visit("award_id", self.award_id);
    visit("kind", self.kind);
    visit("amount", self.amount);
  }
};

}  // namespace bv::protocol
