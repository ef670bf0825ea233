/*
 * Drives the daily reward and the VIP spin through real requests, with a clock the tests move by
 * hand and a random source they script. Values pushed to harness.random are used up in order, so a
 * push has to come before the request that draws the prize: login for an account's first VIP
 * prize, a check for the day's prize, a spin for the next VIP prize. A prize goes through three
 * steps: it is shown, a check-in or spin makes it claimable, and a coins call of type 1 with its
 * exact amount pays it. The clock starts at noon UTC and new accounts hold 100 coins, which the
 * expected times and balances build on.
 */
#include <gtest/gtest.h>

#include "server/service_harness.h"
#include "service/protocol/codec.h"
#include "service/protocol/records.h"

namespace bv::test {
namespace {

using protocol::Endpoint;

class DailyAndVip : public ::testing::Test {
 protected:
  // The settings are filled in before harness.start(), and the player comes last because it is
  // built on the service that start() brings up. Each test calls this first; until then player is
  // null.
  void start(const std::string& time_zone = "UTC") {
    harness.settings.time_zone = time_zone;
    harness.settings.vip_cooldown_s = 4 * 3600;
    harness.start();
    player = std::make_unique<Player>(*harness.service);
  }
  // This is a full request and not a peek: the first check of a day draws that day's prize from
  // harness.random, and later ones repeat it.
  protocol::CheckDailyRewardWrapper check() {
    return *protocol::decode<protocol::CheckDailyRewardWrapper>(player->call(Endpoint::CheckDailyReward).body.dump());
  }
  protocol::DailyTimerWrapper timer() {
    return *protocol::decode<protocol::DailyTimerWrapper>(player->call(Endpoint::DailyTimer).body.dump());
  }
  // Members are built in this order and destroyed in reverse, so the folder exists before the
  // harness takes its path and outlives both the service and the player.
  TempDir dir;
  ServiceHarness harness{dir.path()};
  std::unique_ptr<Player> player;
};

TEST_F(DailyAndVip, DailyRewardIsDrawnOnceADayAndDueUntilTheCheckIn) {
  start();
  harness.random->push(3);  // VIP prize of the new account
  player->login("dev-1");
  harness.random->push(1);  // today's daily prize: 500 coins
  harness.random->push(4);  // drawn too early would make the checks disagree
  EXPECT_EQ(check().success, 1);
  EXPECT_EQ(check().reward_count, 1);
  // 13:00 UTC, still the same day, so the 4 waiting in the queue must not be drawn.
  harness.clock->advance(3600);
  EXPECT_EQ(check().reward_count, 1) << "repeated checks agree";

  const auto in = protocol::decode<protocol::DailyCheckInWrapper>(player->call(Endpoint::DailyCheckIn).body.dump());
  EXPECT_FALSE(in->error);
  EXPECT_EQ(check().success, 0) << "checked in for today";
  EXPECT_EQ(player->call(Endpoint::DailyCheckIn).body.at("error"), true) << "one check-in a day";
  // 100 starting coins plus the 500 of prize 1.
  EXPECT_EQ(player->coins(500, 1).body.at("user_coin"), 600);
  EXPECT_EQ(player->coins(500, 1).body.at("sucess"), 0) << "a second check-in made no second prize";

  harness.clock->advance(12 * 3600);  // next calendar day, 01:00 UTC
  const auto next = check();
  EXPECT_EQ(next.success, 1);
  // The 4 pushed at the start is drawn only now, on the first check of the new day.
  EXPECT_EQ(next.reward_count, 4);
}

TEST_F(DailyAndVip, PrizesThatAreNotCoinsAreNotClaimable) {
  start();
  player->login("dev-2");
  harness.random->push(7);  // two bombs
  EXPECT_EQ(check().reward_count, 7);
  EXPECT_FALSE(protocol::decode<protocol::DailyCheckInWrapper>(player->call(Endpoint::DailyCheckIn).body.dump())->error);
  // Asks for 2 coins, the number of bombs, to show that the count of another kind of prize can't
  // be claimed as coins.
  EXPECT_EQ(player->coins(2, 1).body.at("sucess"), 0);
}

// 19:00 UTC is midnight at +05:00 but still the same day in UTC, so the last check would answer 0
// if the service counted days in UTC.
TEST_F(DailyAndVip, TheCalendarDayFollowsTheServiceTimeZone) {
  start("+05:00");
  player->login("dev-3");
  ASSERT_EQ(check().success, 1);
  ASSERT_FALSE(player->call(Endpoint::DailyCheckIn).body.at("error").get<bool>());
  // Noon UTC is 17:00 at +05:00; 18:59 UTC is still the same local day, 19:00 UTC is not.
  harness.clock->advance(6 * 3600 + 59 * 60);
  EXPECT_EQ(check().success, 0);
  harness.clock->advance(60);
  EXPECT_EQ(check().success, 1);
}

TEST_F(DailyAndVip, VipSpinCycle) {
  start();
  harness.random->push(4);  // first VIP prize: 1000 coins
  player->login("dev-4");
  auto t = timer();
  EXPECT_FALSE(t.error);
  EXPECT_EQ(t.diff, 0) << "a new account can spin at once";
  EXPECT_EQ(t.reward_count, 4);
  EXPECT_EQ(player->coins(1000, 1).body.at("sucess"), 0) << "not claimable before the spin";

  // Pushed before the spin, because the spin itself draws the prize that the timer shows next.
  harness.random->push(6);  // next VIP prize: 2000 coins
  const auto spun = protocol::decode<protocol::UpdateDailyTimerWrapper>(player->call(Endpoint::UpdateDailyTimer).body.dump());
  EXPECT_FALSE(spun->error);
  EXPECT_EQ(spun->reward_count, 4) << "the prize just made claimable";
  // The spin starts the cooldown, so the answer already carries the full four hours set in
  // start().
  EXPECT_EQ(spun->diff, 4 * 3600);

  t = timer();
  EXPECT_EQ(t.diff, 4 * 3600);
  EXPECT_EQ(t.reward_count, 6);
  const auto early = protocol::decode<protocol::UpdateDailyTimerWrapper>(player->call(Endpoint::UpdateDailyTimer).body.dump());
  EXPECT_TRUE(early->error) << "refused while cooling down";
  // The clock has not moved since the spin, so the refusal reports the whole wait.
  EXPECT_EQ(early->diff, 4 * 3600);

  EXPECT_EQ(player->coins(1000, 1).body.at("user_coin"), 1100);
  EXPECT_EQ(player->coins(1000, 1).body.at("sucess"), 0);
  // Prize 6 is already shown by the timer, but it becomes claimable only with the second spin
  // below.
  EXPECT_EQ(player->coins(2000, 1).body.at("sucess"), 0) << "the next prize is not won yet";

  // 14400 - 25 = 14375 seconds gone, which leaves 25.
  harness.clock->advance(4 * 3600 - 25);
  EXPECT_EQ(timer().diff, 25);
  harness.clock->advance(25);
  EXPECT_EQ(timer().diff, 0);
  // One hour past the end of the cooldown, where a plain subtraction would give -3600.
  harness.clock->advance(3600);
  EXPECT_EQ(timer().diff, 0) << "never below zero";
  EXPECT_FALSE(protocol::decode<protocol::UpdateDailyTimerWrapper>(player->call(Endpoint::UpdateDailyTimer).body.dump())->error);
  // 1100 after the first prize plus 2000 for the one this second spin released.
  EXPECT_EQ(player->coins(2000, 1).body.at("user_coin"), 3100);
}

// The amounts the wheels show for each reward_count; the service pays each coin prize once.
TEST_F(DailyAndVip, EachDailyCoinPrizeIsTheWheelsAmountAndIsPaidOnceOnly) {
  start();
  player->login("dev-5");
  // Indexed by reward_count - 1; a 0 marks a prize that pays no coins.
  const int coins_by_count[] = {500, 150, 100, 80, 50, 0, 0, 0};  // 6 to 8: a pass, two bombs, the treasure
  for (int count = 1; count <= 8; ++count) {
    SCOPED_TRACE("reward_count " + std::to_string(count));
    // A full day per round, so each count gets its own draw and its own check-in.
    harness.clock->advance(24 * 3600);
    harness.random->push(count);
    ASSERT_EQ(check().reward_count, count);
    const int coins = coins_by_count[count - 1];
    const int before = player->balance();
    // Prizes without coins have no amount to try, so 1 stands in for it.
    EXPECT_EQ(player->coins(coins > 0 ? coins : 1, 1).body.at("sucess"), 0) << "nothing to claim before the check-in";
    ASSERT_FALSE(player->call(Endpoint::DailyCheckIn).body.at("error").get<bool>());
    // Refused guesses must not use the prize up: the right amount is still paid after them. From
    // the second round on, the list also holds amounts already paid on earlier days, which must
    // stay refused.
    for (int other : {500, 150, 100, 80, 50, 1, 2}) {
      if (other != coins) {
        EXPECT_EQ(player->coins(other, 1).body.at("sucess"), 0) << other << " is not this prize";
      }
    }
    if (coins > 0) {
      EXPECT_EQ(player->coins(coins, 1).body.at("user_coin"), before + coins);
      EXPECT_EQ(player->coins(coins, 1).body.at("sucess"), 0) << "paid once";
    }
    // For counts 6 to 8 coins is 0, so this checks that the balance did not move at all.
    EXPECT_EQ(player->balance(), before + coins);
  }
}

TEST_F(DailyAndVip, EachVipPrizeIsTheWheelsAmountAndIsPaidOnceOnly) {
  start();
  // Comes before login, which draws the first VIP prize of the new account.
  harness.random->push(1);
  player->login("dev-6");
  const int coins_by_count[] = {500, 1500, 100, 1000, 50, 2000};
  for (int count = 1; count <= 6; ++count) {
    SCOPED_TRACE("reward_count " + std::to_string(count));
    ASSERT_EQ(timer().reward_count, count);
    // Sets up the prize the next round expects. After the sixth there is none to follow, so it
    // wraps to 1 to stay within the table.
    harness.random->push(count < 6 ? count + 1 : 1);
    ASSERT_FALSE(protocol::decode<protocol::UpdateDailyTimerWrapper>(player->call(Endpoint::UpdateDailyTimer).body.dump())->error);
    const int before = player->balance();
    EXPECT_EQ(player->coins(coins_by_count[count - 1], 1).body.at("user_coin"), before + coins_by_count[count - 1]);
    EXPECT_EQ(player->coins(coins_by_count[count - 1], 1).body.at("sucess"), 0) << "paid once";
    // Lets the whole cooldown run out, or the next round's spin would be refused.
    harness.clock->advance(4 * 3600);
  }
}

TEST_F(DailyAndVip, ACheckInJustAfterMidnightTakesThePrizeShownBeforeIt) {
  start();
  player->login("dev-7");
  harness.clock->advance(11 * 3600 + 59 * 60 + 30);  // 23:59:30
  harness.random->push(2);  // yesterday's prize: 150 coins, shown on the wheel
  harness.random->push(3);  // today's, drawn only when today is asked for
  ASSERT_EQ(check().reward_count, 2);
  harness.clock->advance(60);  // the wheel is spun at 00:00:30
  // No check is made after midnight before this call, so the check-in settles the prize already
  // shown and leaves the 3 undrawn.
  ASSERT_FALSE(player->call(Endpoint::DailyCheckIn).body.at("error").get<bool>());
  EXPECT_EQ(player->coins(150, 1).body.at("sucess"), 1) << "the prize the wheel turned to";
  // 100 is the amount of prize 3, which belongs to today and has not been drawn yet.
  EXPECT_EQ(player->coins(100, 1).body.at("sucess"), 0);
  const auto today = check();
  EXPECT_EQ(today.success, 1) << "today's own spin is still due";
  EXPECT_EQ(today.reward_count, 3);
  ASSERT_FALSE(player->call(Endpoint::DailyCheckIn).body.at("error").get<bool>());
  EXPECT_EQ(player->call(Endpoint::DailyCheckIn).body.at("error"), true) << "then no more today";
  // Today's check-in released prize 3, so the claim refused a moment ago now goes through.
  EXPECT_EQ(player->coins(100, 1).body.at("sucess"), 1);
}

}  // namespace
}  // namespace bv::test
