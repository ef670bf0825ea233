/*
 * Pins two lookup tables from a reward count to what it pays: an amount and item for the daily
 * prize, plain coins for the VIP one.
 */
#include <gtest/gtest.h>

#include "service/protocol/prizes.h"

namespace bv::protocol {
namespace {

// Counts outside 1 to 8, negative ones included, give the empty prize instead of an error.
TEST(ProtocolPrizes, DailyTableByRewardCount) {
  const std::pair<std::int32_t, Prize> cases[] = {
      {1, {500, WinItems::COIN}}, {2, {150, WinItems::COIN}}, {3, {100, WinItems::COIN}},
      {4, {80, WinItems::COIN}},  {5, {50, WinItems::COIN}},  {6, {1, WinItems::PASS}},
      {7, {2, WinItems::BOMB}},   {8, {1, WinItems::PETI}},   {0, {0, WinItems::NONE}},
      {9, {0, WinItems::NONE}},   {-1, {0, WinItems::NONE}},
  };
  for (const auto& [count, prize] : cases) EXPECT_EQ(daily_prize(count), prize) << "reward_count " << count;
  // Inserting or reordering enum members would shift these numbers.
  EXPECT_EQ(static_cast<int>(WinItems::BOMB), 1);
  EXPECT_EQ(static_cast<int>(WinItems::PETI), 4);
}

// Unlike the daily table, a count outside 1 to 6 still pays 1 coin.
TEST(ProtocolPrizes, VipTableByRewardCount) {
  const std::pair<std::int32_t, std::int32_t> cases[] = {
      {1, 500}, {2, 1500}, {3, 100}, {4, 1000}, {5, 50}, {6, 2000}, {0, 1}, {7, 1}, {-3, 1},
  };
  for (const auto& [count, coins] : cases) EXPECT_EQ(vip_prize_coins(count), coins) << "reward_count " << count;
}

}  // namespace
}  // namespace bv::protocol
