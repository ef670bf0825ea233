/*
 * Maps 1-based wheel counts to prizes through fixed tables, so row order is part of the contract:
 * daily count 6 reads row 5, one PASS.
 */
#include "service/protocol/prizes.h"

#include <array>

namespace bv::protocol {

Prize daily_prize(std::int32_t reward_count) {
  static constexpr std::array<Prize, daily_prize_count> table{{
      {500, WinItems::COIN},
      {150, WinItems::COIN},
      {100, WinItems::COIN},
      {80, WinItems::COIN},
      {50, WinItems::COIN},
      {1, WinItems::PASS},
      {2, WinItems::BOMB},
      {1, WinItems::PETI},
  }};
  if (reward_count < 1 || reward_count > daily_prize_count) return {};
  return table[static_cast<std::size_t>(reward_count - 1)];
}

std::int32_t vip_prize_coins(std::int32_t reward_count) {
  static constexpr std::array<std::int32_t, vip_prize_count> table{500, 1500, 100, 1000, 50, 2000};
  // Unlike daily_prize, an unknown count still yields 1 coin, so the result alone does not show
  // that the count was out of range.
  if (reward_count < 1 || reward_count > vip_prize_count) return 1;
  return table[static_cast<std::size_t>(reward_count - 1)];
}

}  // namespace bv::protocol
