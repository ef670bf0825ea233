/*
 * Plays the game over HTTP as a client would and checks which sub levels are open, which question
 * sets are handed out and what a completion pays. The fixture starts a service in a fresh
 * temporary folder for each test, with one logged-in player and a level award of 100. A paid play
 * has a fixed order: fetch the question set, move the held clock on by play_seconds, then
 * complete. Tests that need an untouched account log in further players on the same service.
 */
#include <gtest/gtest.h>

#include "server/service_harness.h"
#include "service/protocol/codec.h"
#include "service/protocol/records.h"

namespace bv::test {
namespace {

class Progression : public ::testing::Test {
 protected:
  // The award is set before start(), which hands the settings to the service. The player comes
  // last because it connects to the port of the running service.
  void SetUp() override {
    harness.settings.level_award = 100;
    harness.start();
    player = std::make_unique<Player>(*harness.service);
    player->login("dev-P");
  }
  // Members are destroyed in reverse order: the player's connection goes first, then the service,
  // and the folder is removed once nothing uses it.
  TempDir dir;
  ServiceHarness harness{dir.path()};
  std::unique_ptr<Player> player;
};

TEST_F(Progression, OnlyTheFirstSubLevelIsOpenAtFirst) {
  // A 1 is a locked sub level, so main level 1 has three with the first open and main level 9 has
  // a single open one.
  EXPECT_EQ(player->locks(1), (std::vector<int>{0, 1, 1}));
  EXPECT_EQ(player->locks(9), (std::vector<int>{0}));
  const auto list = protocol::decode<protocol::Wrapper<protocol::SubLevelEntity>>(player->sub_levels(1).body.dump());
  // The list is dereferenced below, so a failed decode has to end the test here.
  ASSERT_TRUE(list);
  EXPECT_EQ(list->success, 1);
  EXPECT_EQ(list->level[0].sub_level_id, 101);
  EXPECT_EQ(list->level[0].cat_id, 1);
  EXPECT_EQ(list->level[0].que_count, 2);
  EXPECT_EQ(list->level[0].image, harness.service->base_url() + "pictures/tiles/words_1.png");
}

TEST_F(Progression, QuestionSetsComeInPlayOrderWithAbsolutePictureAddresses) {
  const auto text = protocol::decode<protocol::QuestionWrapper<protocol::QuestionEntity>>(player->questions(1, 101).body.dump());
  ASSERT_TRUE(text);
  EXPECT_EQ(text->success, 1);
  // The size is asserted because the indexing that follows checks no bounds.
  ASSERT_EQ(text->questionDetail.size(), 2u);
  EXPECT_EQ(text->questionDetail[0].question, "Opposite of hot?");
  EXPECT_EQ(text->questionDetail[0].correct_ans, "Cold");
  EXPECT_EQ(text->questionDetail[1].option_2, "White");

  const auto pictures = protocol::decode<protocol::QuestionWrapper<protocol::QuestionEntity>>(player->questions(9, 901).body.dump());
  ASSERT_TRUE(pictures);
  ASSERT_EQ(pictures->questionDetail.size(), 2u);
  EXPECT_EQ(pictures->questionDetail[1].question, harness.service->base_url() + "pictures/q/dog%20house.png");
}

TEST_F(Progression, RefusedQuestionSets) {
  struct Case {
    std::int32_t main;
    std::int32_t sub;
    const char* why;
  };
  // Main level 9 and sub level 101 both exist, so that case checks that the two belong together
  // and not just that each id is known.
  for (const Case& c : {Case{1, 102, "locked"}, Case{1, 103, "locked"}, Case{9, 101, "sub level of another main level"},
                        Case{1, 999, "no such sub level"}, Case{5, 101, "no such main level"}}) {
    const Answer a = player->questions(c.main, c.sub);
    // A refusal is an ordinary 200 answer with success 0 and an empty list, not an HTTP error.
    EXPECT_EQ(a.status, 200) << c.why;
    EXPECT_EQ(a.body.at("success"), 0) << c.why;
    EXPECT_TRUE(a.body.at("questionDetail").empty()) << c.why;
  }
  // A refused set starts no play.
  EXPECT_EQ(player->complete(1, 102).body.at("Success"), 0);
}

// Each case is one new player's requests in order and the answers they must get; the
// balance starts at 100 and every completion claims 5000 coins, so only the award counts.
TEST_F(Progression, LevelCompletionPaysEachPlayOnce) {
  enum class Do { Questions, Complete, Spend50 };
  struct Step {
    Do what;
    std::int32_t main;
    std::int32_t sub;
    // The success field expected in the answer's body, not the HTTP status.
    int status;
    std::int32_t balance;  // of the answer; question sets carry none
  };
  struct Case {
    const char* why;
    std::vector<Step> steps;
  };
  // The case of the new question set runs 100, then 200 after the first completion, 300 after the
  // second play's completion, and still 300 when that one is sent again. In the last case 102 can
  // be fetched only because completing 101 has opened it.
  const std::vector<Case> cases = {
      {"no question set handed out", {{Do::Complete, 1, 101, 0, 100}}},
      {"a question set of another sub level", {{Do::Questions, 1, 101, 1, 0}, {Do::Complete, 1, 102, 0, 100}}},
      {"the played sub level named under another main level",
       {{Do::Questions, 1, 101, 1, 0}, {Do::Complete, 9, 101, 0, 100}, {Do::Complete, 1, 101, 1, 200}}},
      {"a repeated completion answers success again and pays once",
       {{Do::Questions, 1, 101, 1, 0}, {Do::Complete, 1, 101, 1, 200}, {Do::Complete, 1, 101, 1, 200},
        {Do::Complete, 1, 101, 1, 200}}},
      {"a repeat answers the balance as it is now",
       {{Do::Questions, 1, 101, 1, 0}, {Do::Complete, 1, 101, 1, 200}, {Do::Spend50, 0, 0, 1, 150},
        {Do::Complete, 1, 101, 1, 150}}},
      {"a new question set is a new play and pays again",
       {{Do::Questions, 1, 101, 1, 0}, {Do::Complete, 1, 101, 1, 200}, {Do::Questions, 1, 101, 1, 0},
        {Do::Complete, 1, 101, 1, 300}, {Do::Complete, 1, 101, 1, 300}}},
      {"paying one sub level's play leaves another's paid",
       {{Do::Questions, 1, 101, 1, 0}, {Do::Complete, 1, 101, 1, 200}, {Do::Questions, 1, 102, 1, 0},
        {Do::Complete, 1, 102, 1, 300}, {Do::Complete, 1, 101, 1, 300}}},
  };
  for (std::size_t i = 0; i < cases.size(); ++i) {
    const Case& c = cases[i];
    // A new account for each case starts again at 100, so no expected balance depends on the cases
    // before it.
    Player p(*harness.service);
    p.login("dev-complete-" + std::to_string(i));
    for (std::size_t n = 0; n < c.steps.size(); ++n) {
      const Step& step = c.steps[n];
      switch (step.what) {
        case Do::Questions:
          EXPECT_EQ(p.questions(step.main, step.sub).body.at("success"), step.status) << c.why << ", step " << n;
          // Only the held clock moves, so the play lasts long enough to be paid without the test
          // really waiting.
          harness.clock->advance(play_seconds);
          break;
        case Do::Complete: {
          const Answer a = p.complete(step.main, step.sub, 5000);
          EXPECT_EQ(a.body.at("Success"), step.status) << c.why << ", step " << n;
          EXPECT_EQ(a.body.at("user_coin"), step.balance) << c.why << ", step " << n;
          break;
        }
        case Do::Spend50: {
          // Type 2 subtracts: 200 - 50 leaves 150, and the repeated completion after it must
          // answer 150, not the 200 it answered the first time.
          const Answer a = p.coins(50, 2);
          EXPECT_EQ(a.body.at("sucess"), step.status) << c.why << ", step " << n;
          EXPECT_EQ(a.body.at("user_coin"), step.balance) << c.why << ", step " << n;
          break;
        }
      }
    }
  }
}

TEST_F(Progression, CompletingASubLevelOpensTheNextOneAndMarksItCompleted) {
  EXPECT_EQ(player->completed(1), (std::vector<int>{0, 0, 0}));
  ASSERT_EQ(player->questions(1, 101).body.at("success"), 1);
  EXPECT_EQ(player->completed(1), (std::vector<int>{0, 0, 0})) << "a play started is not a play completed";
  harness.clock->advance(play_seconds);
  ASSERT_EQ(player->complete(1, 101).body.at("Success"), 1);
  EXPECT_EQ(player->locks(1), (std::vector<int>{0, 0, 1}));
  EXPECT_EQ(player->completed(1), (std::vector<int>{1, 0, 0}));
  // Completing 101 is what makes this fetch succeed; a new player's request for 102 is refused.
  ASSERT_EQ(player->questions(1, 102).body.at("success"), 1);
  harness.clock->advance(play_seconds);
  ASSERT_EQ(player->complete(1, 102).body.at("Success"), 1);
  EXPECT_EQ(player->locks(1), (std::vector<int>{0, 0, 0}));
  // Another player's progress is their own.
  Player other(*harness.service);
  other.login("dev-Q");
  EXPECT_EQ(other.locks(1), (std::vector<int>{0, 1, 1}));
  EXPECT_EQ(other.completed(1), (std::vector<int>{0, 0, 0}));
}

TEST_F(Progression, UnknownMainLevelListIsRefused) {
  const Answer a = player->sub_levels(4);
  EXPECT_EQ(a.body.at("success"), 0);
  EXPECT_TRUE(a.body.at("level").empty());
}

}  // namespace
}  // namespace bv::test
