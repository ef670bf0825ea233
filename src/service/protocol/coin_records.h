#pragma once

#include <cstdint>
#include <string>

namespace bv::protocol {

// Level-complete answer: the key is "Success", capitalised.
struct LevelCompleteWrapper {
  std::int32_t Success = 0;
  std::string message;
  std::int32_t user_coin = 0;

  template <class Self, class Visit>
  static void each_field(Self& self, Visit&& visit) {
    visit("Success", self.Success);
    visit("message", self.message);
    visit("user_coin", self.user_coin);
  }
};

struct UpdateCoinWrapper {
  std::int32_t sucess = 0;
  std::string message;
  std::int32_t user_coin = 0;

  template <class Self, class Visit>
  static void each_field(Self& self, Visit&& visit) {
    visit("sucess", self.sucess);
    visit("message", self.message);
    visit("user_coin", self.user_coin);
  }
};

}  // namespace bv::protocol
