#pragma once

#include <cstdint>
#include <string>

namespace bv::protocol {

// Level-complete answer: the key is "Success", capitalised. "earned_coin" is what this
// completion paid; "repeat" is true when the answer is that of a completion answered before
// (nothing was paid now); a refusal the game may send again later says after how many
// seconds in "retry_after" (0: sending it again will not help). "answers_counted" is how many
// questions of the form's "answers" this completion counted (0 on a repeat or a refusal).
struct LevelCompleteWrapper {
  std::int32_t Success = 0;
  std::string message;
  std::int32_t user_coin = 0;
  std::int64_t play_id = 0;
  std::int32_t earned_coin = 0;
  bool repeat = false;
  std::int32_t retry_after = 0;
  std::int32_t answers_counted = 0;

  template <class Self, class Visit>
  static void each_field(Self& self, Visit&& visit) {
    visit("Success", self.Success);
    visit("message", self.message);
    visit("user_coin", self.user_coin);
    visit("play_id", self.play_id);
    visit("earned_coin", self.earned_coin);
    visit("repeat", self.repeat);
    visit("retry_after", self.retry_after);
    visit("answers_counted", self.answers_counted);
  }
};

// Coin-update answer. A purchase answers its "purchase_id", the "item" (PurchaseItem) and the
// "amount" of it bought; a PLUS answers the "award_id" of the prize it claimed. "repeat": the
// answer of an operation answered before (nothing changed now).
struct UpdateCoinWrapper {
  std::int32_t sucess = 0;
  std::string message;
  std::int32_t user_coin = 0;
  std::string purchase_id;
  std::int32_t item = 0;
  std::int32_t amount = 0;
  std::int64_t award_id = 0;
  bool repeat = false;

  template <class Self, class Visit>
  static void each_field(Self& self, Visit&& visit) {
    visit("sucess", self.sucess);
    visit("message", self.message);
    visit("user_coin", self.user_coin);
    visit("purchase_id", self.purchase_id);
    visit("item", self.item);
    visit("amount", self.amount);
    visit("award_id", self.award_id);
    visit("repeat", self.repeat);
  }
};

}  // namespace bv::protocol
