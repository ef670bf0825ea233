#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace bv::protocol {

// Claim-prize answer: "success" 1 when the prize is paid, now or before ("repeat" true). The
// prize is "kind" (WinItems) and "amount"; coins are in "user_coin" already, the other kinds
// are the game's to credit, once per award id.
struct ClaimPrizeWrapper {
  std::int32_t success = 0;
  std::string message;
  std::int64_t award_id = 0;
  std::int32_t kind = 0;
  std::int32_t amount = 0;
  std::int32_t user_coin = 0;
  bool repeat = false;

  template <class Self, class Visit>
  static void each_field(Self& self, Visit&& visit) {
    visit("success", self.success);
    visit("message", self.message);
    visit("award_id", self.award_id);
    visit("kind", self.kind);
    visit("amount", self.amount);
    visit("user_coin", self.user_coin);
    visit("repeat", self.repeat);
  }
};

// A prize awarded and not claimed yet. "source" is "daily" or "vip"; "reward_count" its sector
// on that wheel; "awarded_at" Unix seconds.
struct OwedPrize {
  std::int64_t award_id = 0;
  std::string source;
  std::int32_t reward_count = 0;
  std::int32_t kind = 0;
  std::int32_t amount = 0;
  std::int64_t awarded_at = 0;

  template <class Self, class Visit>
  static void each_field(Self& self, Visit&& visit) {
    visit("award_id", self.award_id);
    visit("source", self.source);
    visit("reward_count", self.reward_count);
    visit("kind", self.kind);
    visit("amount", self.amount);
    visit("awarded_at", self.awarded_at);
  }
};

// Owed-prizes answer: every prize still owed, oldest first.
struct OwedPrizesWrapper {
  std::int32_t success = 0;
  std::string message;
  std::vector<OwedPrize> prizes;
  std::int32_t user_coin = 0;

  template <class Self, class Visit>
  static void each_field(Self& self, Visit&& visit) {
    visit("success", self.success);
    visit("message", self.message);
    visit("prizes", self.prizes);
    visit("user_coin", self.user_coin);
  }
};

}  // namespace bv::protocol
