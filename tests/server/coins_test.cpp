/*
 * Exercises coin updates through a running service: spending with type 2 and collecting an awarded
 * prize with type 1. Each test starts with a fresh service and a player holding 100 coins, then
 * reads the success flag and the balance from each answer. Prizes are made predictable by queueing
 * a random number before the call that draws it.
 */
#include <gtest/gtest.h>

#include "server/service_harness.h"

namespace bv::test {
namespace {

using protocol::Endpoint;

class Coins : public ::testing::Test {
 protected:
  void SetUp() override {
    harness.start();
    player = std::make_unique<Player>(*harness.service);
    player->login("dev-C");  // 100 coins to start
  }
  // Members are destroyed in reverse order: the player goes before the harness, and the harness
  // before its directory.
  TempDir dir;
  ServiceHarness harness{dir.path()};
  std::unique_ptr<Player> player;
};

TEST_F(Coins, UpdatesTheServiceRefuses) {
  struct Case {
    std::int32_t coin;
    int type;
    const char* why;
  };
  for (const Case& c : {Case{101, 2, "MINUS beyond the balance"}, Case{0, 2, "MINUS of nothing"},
                        Case{-50, 2, "negative MINUS"}, Case{50, 1, "PLUS without a prize"},
                        Case{-50, 1, "negative PLUS"}, Case{50, 0, "NONE"}}) {
    const Answer a = player->coins(c.coin, c.type);
    // A refusal is still a 200 answer; it shows in the body, under the key spelled sucess, with
    // the balance unchanged.
    EXPECT_EQ(a.status, 200) << c.why;
    EXPECT_EQ(a.body.at("sucess"), 0) << c.why;
    EXPECT_EQ(a.body.at("user_coin"), 100) << c.why;
  }
}

// The whole balance may be spent: 100 - 40 = 60, then 60 - 60 = 0, after which even 1 coin is
// refused.
TEST_F(Coins, MinusWithinTheBalance) {
  const Answer a = player->coins(40, 2);
  EXPECT_EQ(a.body.at("sucess"), 1);
  EXPECT_EQ(a.body.at("user_coin"), 60);
  const Answer rest = player->coins(60, 2);
  EXPECT_EQ(rest.body.at("sucess"), 1);
  EXPECT_EQ(rest.body.at("user_coin"), 0);
  EXPECT_EQ(player->coins(1, 2).body.at("sucess"), 0);
}

// The daily spin's coin prize can be collected once, for exactly its amount.
TEST_F(Coins, PlusClaimsAnAwardedPrizeOnce) {
  harness.random->push(2);  // daily prize 2: 150 coins
  ASSERT_EQ(player->call(Endpoint::CheckDailyReward).body.at("reward_count"), 2);
  ASSERT_EQ(player->call(Endpoint::DailyCheckIn).body.at("error"), false);
  // A wrong amount must not use up the prize, as the claim of 150 below still succeeds and brings
  // 100 to 250.
  EXPECT_EQ(player->coins(500, 1).body.at("sucess"), 0) << "not the prize's amount";
  const Answer claim = player->coins(150, 1);
  EXPECT_EQ(claim.body.at("sucess"), 1);
  EXPECT_EQ(claim.body.at("user_coin"), 250);
  const Answer twice = player->coins(150, 1);
  EXPECT_EQ(twice.body.at("sucess"), 0);
  EXPECT_EQ(twice.body.at("user_coin"), 250);
}

TEST_F(Coins, PrizesBelongToTheirWinner) {
  harness.random->push(1);  // the next account's VIP prize: 500 coins
  Player other(*harness.service);
  other.login("dev-D");
  ASSERT_EQ(other.call(Endpoint::UpdateDailyTimer).body.at("error"), false);
  const std::int32_t prize = 500;  // VIP prize 1
  // The stranger tries first, so the winner's success afterwards also shows that the refused claim
  // left the prize in place.
  EXPECT_EQ(player->coins(prize, 1).body.at("sucess"), 0);
  EXPECT_EQ(other.coins(prize, 1).body.at("sucess"), 1);
}

}  // namespace
}  // namespace bv::test
