// Level completions pay only for plays that lasted their minimum time, at most so many per
// account in a while, and once per play id.
#include <gtest/gtest.h>

#include <map>

#include "server/service_harness.h"
#include "server/service_process.h"

namespace bv::test {
namespace {

// The fixture's sub levels: 101 and 901 have two questions, 102 and 103 one.
class Completions : public ::testing::Test {
 protected:
  void SetUp() override {
    harness.start();
    player = std::make_unique<Player>(*harness.service);
    player->login("dev-bounds");
  }
  TempDir dir;
  ServiceHarness harness{dir.path()};
  std::unique_ptr<Player> player;
};

TEST_F(Completions, APlayPaysOnlyOnceItHasLastedASecondPerQuestion) {
  struct Case {
    std::int32_t main;
    std::int32_t sub;
    std::int64_t lasted;
    bool paid;
    std::int32_t retry_after;
  };
  const Case cases[] = {{1, 101, 0, false, 2}, {1, 101, 1, false, 1}, {1, 101, 2, true, 0},
                        {9, 901, 1, false, 1}, {9, 901, 60, true, 0}};
  int n = 0;
  for (const Case& c : cases) {
    Player p(*harness.service);
    p.login("dev-quick-" + std::to_string(n++));
    const std::int64_t play = p.start_play(c.main, c.sub);
    harness.clock->advance(c.lasted);
    const Answer a = p.complete_play(c.main, c.sub, play);
    const std::string why = std::to_string(c.sub) + " after " + std::to_string(c.lasted) + " s";
    EXPECT_EQ(a.body.at("Success"), c.paid ? 1 : 0) << why << " " << a.body.dump();
    EXPECT_EQ(a.body.at("user_coin"), c.paid ? 200 : 100) << why;
    EXPECT_EQ(a.body.at("earned_coin"), c.paid ? 100 : 0) << why;
    EXPECT_EQ(a.body.at("retry_after"), c.retry_after) << why;
    if (!c.paid) {
      EXPECT_NE(a.body.at("message").get<std::string>().find("Too quick"), std::string::npos) << why;
    }
    // The old form, without the play id, is held to the same time.
    EXPECT_EQ(p.complete(c.main, c.sub).body.at("user_coin"), c.paid ? 200 : 100) << why;
  }
}

TEST_F(Completions, ATooQuickCompletionSentAgainLaterIsPaidOnce) {
  const std::int64_t play = player->start_play(1, 101);
  EXPECT_EQ(player->complete_play(1, 101, play).body.at("Success"), 0);
  harness.clock->advance(2);
  EXPECT_EQ(player->complete_play(1, 101, play).body.at("user_coin"), 200);
  EXPECT_EQ(player->complete_play(1, 101, play).body.at("user_coin"), 200);
}

// A repeat of a paid completion answers as the first did, with the balance as it is now,
// also after the next question set of the sub level replaced its play and after a restart.
TEST_F(Completions, ThePlayIdIsTheCompletionsKey) {
  const std::int64_t first = player->start_play(1, 101);
  harness.clock->advance(play_seconds);
  const Answer paid = player->complete_play(1, 101, first);
  EXPECT_EQ(paid.body.at("Success"), 1);
  EXPECT_EQ(paid.body.at("play_id"), first);
  EXPECT_EQ(paid.body.at("earned_coin"), 100);
  EXPECT_EQ(paid.body.at("repeat"), false);
  EXPECT_EQ(paid.body.at("user_coin"), 200);

  const std::int64_t second = player->start_play(1, 101);
  EXPECT_NE(second, first);
  const Answer again = player->complete_play(1, 101, first);
  EXPECT_EQ(again.body.at("Success"), 1);
  EXPECT_EQ(again.body.at("repeat"), true);
  EXPECT_EQ(again.body.at("earned_coin"), 100);
  EXPECT_EQ(again.body.at("user_coin"), 200);
  harness.clock->advance(play_seconds);
  EXPECT_EQ(player->complete_play(1, 101, second).body.at("user_coin"), 300);

  harness.restart();
  Player same(*harness.service);
  same.login("dev-bounds");
  for (const std::int64_t play : {first, second}) {
    const Answer a = same.complete_play(1, 101, play);
    EXPECT_EQ(a.body.at("Success"), 1) << play;
    EXPECT_EQ(a.body.at("repeat"), true) << play;
    EXPECT_EQ(a.body.at("user_coin"), 300) << play;
  }
}

// Play ids are the account's own: the same number in another account names a play of that one.
TEST_F(Completions, APlayIdOfAnotherSubLevelOrAnOldPlayIsRefused) {
  const std::int64_t old = player->start_play(1, 101);
  const std::int64_t mine = player->start_play(1, 101);
  harness.clock->advance(play_seconds);
  struct Case {
    std::int32_t main;
    std::int32_t sub;
    std::int64_t play;
    const char* why;
  };
  for (const Case& c : {Case{9, 901, mine, "another sub level"}, Case{1, 101, old, "a play the next set replaced"},
                        Case{1, 101, mine + 1000, "no such play"}, Case{1, 101, 0, "play 0"},
                        Case{1, 101, -mine, "a negative id"}}) {
    const Answer a = player->complete_play(c.main, c.sub, c.play);
    EXPECT_EQ(a.body.at("Success"), 0) << c.why;
    EXPECT_EQ(a.body.at("user_coin"), 100) << c.why;
  }
  EXPECT_EQ(player->complete_play(1, 101, mine).body.at("user_coin"), 200);
  EXPECT_EQ(player->complete_play(9, 901, mine).body.at("Success"), 0) << "a paid play named under another sub level";
  Player other(*harness.service);
  other.login("dev-other");
  EXPECT_EQ(other.complete_play(1, 101, mine).body.at("Success"), 0) << "no play of theirs is under way";
}

// With the plays' own time out of the way: twelve at once, then one every five seconds.
TEST(CompletionPace, ABurstOfTwelveThenOneEveryFiveSeconds) {
  TempDir dir;
  ServiceHarness harness(dir.path());
  harness.settings.min_seconds_per_question = 0;
  harness.start();
  Player player(*harness.service);
  player.login("dev-pace");
  const auto complete_now = [&] { return player.complete_play(1, 101, player.start_play(1, 101)); };
  for (int i = 0; i < 12; ++i) ASSERT_EQ(complete_now().body.at("Success"), 1) << i;
  const Answer refused = complete_now();
  EXPECT_EQ(refused.body.at("Success"), 0);
  EXPECT_EQ(refused.body.at("retry_after"), 5);
  EXPECT_NE(refused.body.at("message").get<std::string>().find("Too many"), std::string::npos);
  harness.clock->advance(4);
  EXPECT_EQ(complete_now().body.at("retry_after"), 1);
  EXPECT_EQ(player.complete(1, 101).body.at("Success"), 0) << "the old form is bounded too";
  harness.clock->advance(1);
  EXPECT_EQ(complete_now().body.at("Success"), 1);
  EXPECT_EQ(complete_now().body.at("retry_after"), 5);
  harness.clock->advance(60);  // the burst is back
  for (int i = 0; i < 12; ++i) EXPECT_EQ(complete_now().body.at("Success"), 1) << i;
  EXPECT_EQ(complete_now().body.at("Success"), 0);
  EXPECT_EQ(player.balance(), 100 + 25 * 100);
}

// A repeat of a paid completion answers whatever the pace, and spends none of it.
TEST_F(Completions, RepeatsAreAnsweredAtAnyPace) {
  const std::int64_t first = player->start_play(1, 101);
  harness.clock->advance(2);
  ASSERT_EQ(player->complete_play(1, 101, first).body.at("Success"), 1);
  for (int i = 0; i < 50; ++i) ASSERT_EQ(player->complete_play(1, 101, first).body.at("repeat"), true) << i;
  for (int i = 0; i < 11; ++i) {
    const std::int64_t play = player->start_play(1, 101);
    harness.clock->advance(2);
    ASSERT_EQ(player->complete_play(1, 101, play).body.at("repeat"), false) << i;
  }
}

// A cheater's best: plays of every open sub level at once, each completed as soon as the
// service pays it and started again at once, second by second for ten minutes.
TEST_F(Completions, AFarmingLoopEarnsNoMoreThanTheBoundsAllow) {
  const std::map<std::int32_t, std::int32_t> main_of{{101, 1}, {102, 1}, {103, 1}, {901, 9}};
  std::map<std::int32_t, std::int64_t> plays;
  constexpr std::int64_t minutes = 10;
  int paid = 0;
  for (std::int64_t second = 0; second < minutes * 60; ++second) {
    for (const auto& [sub, main] : main_of) {
      if (!plays.contains(sub)) {
        const Answer q = player->questions(main, sub);
        if (q.body.at("success") == 1) plays[sub] = q.body.at("play_id").get<std::int64_t>();
        continue;
      }
      const Answer a = player->complete_play(main, sub, plays[sub]);
      if (a.body.at("Success") == 1 && !a.body.at("repeat").get<bool>()) {
        ++paid;
        plays.erase(sub);
      }
      player->complete(main, sub);  // the old form as well: it pays nothing more
    }
    harness.clock->advance(1);
  }
  // A burst of twelve, then one every five seconds.
  EXPECT_LE(paid, 12 + minutes * 60 / 5);
  EXPECT_GE(paid, minutes * 60 / 5) << "the farmer reaches the bound";
  EXPECT_EQ(player->balance(), 100 + 100 * paid);
}

// The standalone program with its settings file: a tight loop of question sets and
// completions earns what the limit and the play times allow, however fast it runs.
TEST(CompletionsOfTheProgram, AFarmingLoopIsBoundedBySettings) {
  TempDir dir;
  ServiceProcess service(dir.path(), R"({"service.completion_burst": 2, "service.completion_interval_s": 3600})");
  Player farmer(service.port());
  farmer.login("dev-farmer");
  for (const auto& [main, sub] : {std::pair{1, 101}, std::pair{9, 901}}) farmer.questions(main, sub);
  const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(3500);
  int requests = 0;
  while (std::chrono::steady_clock::now() < until) {
    for (const auto& [main, sub] : {std::pair{1, 101}, std::pair{1, 102}, std::pair{9, 901}}) {
      const Answer a = farmer.complete(main, sub);
      ++requests;
      // A new play as soon as the last one is paid.
      if (a.body.at("Success") == 1 && !a.body.at("repeat").get<bool>()) farmer.questions(main, sub);
    }
  }
  EXPECT_GT(requests, 20) << "the loop ran (ten times the bound; a loaded sanitizer build runs about 80)";
  EXPECT_EQ(farmer.balance(), 100 + 2 * 100) << "two completions an hour, at most";
}

}  // namespace
}  // namespace bv::test
