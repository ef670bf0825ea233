#include <gtest/gtest.h>

#include "server/service_harness.h"
#include "service/protocol/codec.h"
#include "service/protocol/records.h"

namespace bv::test {
namespace {

class Progression : public ::testing::Test {
 protected:
  void SetUp() override {
    harness.settings.level_award = 100;
    harness.start();
    player = std::make_unique<Player>(*harness.service);
    player->login("dev-P");
  }
  TempDir dir;
  ServiceHarness harness{dir.path()};
  std::unique_ptr<Player> player;
};

TEST_F(Progression, OnlyTheFirstSubLevelIsOpenAtFirst) {
  EXPECT_EQ(player->locks(1), (std::vector<int>{0, 1, 1}));
  EXPECT_EQ(player->locks(9), (std::vector<int>{0}));
  const auto list = protocol::decode<protocol::Wrapper<protocol::SubLevelEntity>>(player->sub_levels(1).body.dump());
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
  for (const Case& c : {Case{1, 102, "locked"}, Case{1, 103, "locked"}, Case{9, 101, "sub level of another main level"},
                        Case{1, 999, "no such sub level"}, Case{5, 101, "no such main level"}}) {
    const Answer a = player->questions(c.main, c.sub);
    EXPECT_EQ(a.status, 200) << c.why;
    EXPECT_EQ(a.body.at("success"), 0) << c.why;
    EXPECT_TRUE(a.body.at("questionDetail").empty()) << c.why;
  }
  // A refused set starts no play.
  EXPECT_EQ(player->complete(1, 102).body.at("Success"), 0);
}

TEST_F(Progression, CompletionNeedsAPlayStartedSinceTheLastCompletion) {
  EXPECT_EQ(player->complete(1, 101).body.at("Success"), 0) << "no play yet";
  ASSERT_EQ(player->questions(1, 101).body.at("success"), 1);
  EXPECT_EQ(player->complete(9, 101).body.at("Success"), 0) << "wrong main level";
  const Answer done = player->complete(1, 101, 5000);
  EXPECT_EQ(done.body.at("Success"), 1);
  EXPECT_EQ(done.body.at("user_coin"), 200) << "the service's award, not earn_coin";
  const Answer again = player->complete(1, 101);
  EXPECT_EQ(again.body.at("Success"), 0) << "one award per play";
  EXPECT_EQ(again.body.at("user_coin"), 200);
  // A replay is a new play and pays again.
  ASSERT_EQ(player->questions(1, 101).body.at("success"), 1);
  EXPECT_EQ(player->complete(1, 101).body.at("user_coin"), 300);
}

TEST_F(Progression, CompletingASubLevelOpensTheNextOne) {
  ASSERT_EQ(player->questions(1, 101).body.at("success"), 1);
  ASSERT_EQ(player->complete(1, 101).body.at("Success"), 1);
  EXPECT_EQ(player->locks(1), (std::vector<int>{0, 0, 1}));
  ASSERT_EQ(player->questions(1, 102).body.at("success"), 1);
  ASSERT_EQ(player->complete(1, 102).body.at("Success"), 1);
  EXPECT_EQ(player->locks(1), (std::vector<int>{0, 0, 0}));
  // Another player's progress is their own.
  Player other(*harness.service);
  other.login("dev-Q");
  EXPECT_EQ(other.locks(1), (std::vector<int>{0, 1, 1}));
}

TEST_F(Progression, UnknownMainLevelListIsRefused) {
  const Answer a = player->sub_levels(4);
  EXPECT_EQ(a.body.at("success"), 0);
  EXPECT_TRUE(a.body.at("level").empty());
}

}  // namespace
}  // namespace bv::test
