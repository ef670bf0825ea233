// The play area: which mode a main level is played in, the way back through a refreshed sub
// level list, the back key, and the short message pop-up.
#include <gtest/gtest.h>

#include "service/protocol/codec.h"

#include "catalogue/sub_level.h"
#include "play/play_area.h"
#include "play_scene.h"

namespace bv::test {
namespace {

// Plays question rounds through the real scene and checks which screens are active afterwards.
// Input goes in as taps, the back key and counted frames; results are read from the nodes, the
// held and the stored sub level list, the log lines and the service's request count. A list answer
// a test needs is set on the service before the tap that asks for it. run_until and run_for give
// the service time to answer, while wait() steps 60 frames for each second.
TEST(PlayArea, MainLevelsAboveEightArePlayedAsPicturesTheOthersAsText) {
  const std::pair<int, const char*> table[] = {
      {0, "ansQueArea"}, {1, "ansQueArea"}, {8, "ansQueArea"}, {9, "questionArea"}, {20, "questionArea"}};
  ListService service;
  PlayScene f(service);
  // One scene plays all five rows, so each opening also shows that the mode of the row before was
  // put away.
  for (const auto& [main, shown] : table) {
    f.open(main, questions(service, 3));
    for (const char* screen : {"questionArea", "ansQueArea", "abcdArea"})
      EXPECT_EQ(f.node(std::string("UI/playArea/") + screen).active(), std::string(screen) == shown) << main << " " << screen;
    f.back_key();
    for (const char* screen : {"questionArea", "ansQueArea", "abcdArea", "levelComplete"})
      EXPECT_FALSE(f.node(std::string("UI/playArea/") + screen).active()) << main << " " << screen << " after leaving";
  }
}

TEST(PlayArea, BackAsksForTheListUntilItDecodesThenShowsItAndKeepsItsText) {
  ListService service;
  const std::string list = sub_levels(service, {{"Cats", 0}, {"Dogs", 0}});
  // Neither an empty text nor "not json" decodes, so each of the first two answers leads to
  // another request and the third ends the asking: three requests in all.
  service.answer("sub_levels", {"", "not json", list});
  PlayScene f(service);
  f.open(4, questions(service, 3));
  // Holds an older list with Dogs at 1, so the 0 found at the end can only come from the refreshed
  // one.
  SubLevel::Hold(f.scene, 4, *protocol::decode<AppState::SubLevels>(sub_levels(service, {{"Cats", 0}, {"Dogs", 1}})));
  f.tap(f.node("UI/playArea/header/backButton"));
  ASSERT_TRUE(f.run_until([&] { return !f.node("UI/playArea").active(); }));
  EXPECT_EQ(service.count("sub_levels"), 3);
  EXPECT_NE(service.received().back().form.find("main_level_id=4"), std::string::npos);
  EXPECT_TRUE(f.node("UI/subLevel").active());
  EXPECT_EQ(PPManager::Get_API_DATA_SubLevel(f.scene, 4), list);
  ASSERT_TRUE(SubLevel::GetSubLevel(f.scene).has_value());
  EXPECT_EQ(SubLevel::GetSubLevel(f.scene)->level.at(1)._lock, 0) << "the refreshed list is the one shown";
  EXPECT_EQ(f.lines_among({"CallSubLevelSucess : " + list}).size(), 1u);
}

TEST(PlayArea, BackWhileTheServiceIsDownKeepsThePlayScreenButTheBackKeyLeaves) {
  ListService service;
  service.answer("sub_levels", {""});
  PlayScene f(service);
  f.open(4, questions(service, 3));
  f.tap(f.node("UI/playArea/header/backButton"));
  f.run_for(std::chrono::milliseconds(600));
  EXPECT_TRUE(f.node("UI/playArea").active());
  EXPECT_GE(service.count("sub_levels"), 3) << "asked again and again";
  f.back_key();
  EXPECT_FALSE(f.node("UI/playArea").active());
  EXPECT_TRUE(f.node("UI/subLevel").active());
  const int asked = service.count("sub_levels");
  f.run_for(std::chrono::milliseconds(300));
  // The one extra allows for a request just being made as the key is pressed.
  EXPECT_LE(service.count("sub_levels"), asked + 1) << "the asking ends with the screen";
}

TEST(PlayArea, AListAnswerThatIsNotASuccessIsKeptButThePlayScreenStays) {
  ListService service;
  // This text decodes, so the asking stops after one request; its success of 0 is what keeps the
  // play screen up.
  const std::string refused = R"({"success":0,"message":"no","level":[]})";
  service.answer("sub_levels", {refused});
  PlayScene f(service);
  f.open(4, questions(service, 3));
  f.tap(f.node("UI/playArea/header/backButton"));
  ASSERT_TRUE(f.run_until([&] { return SubLevel::GetSubLevel(f.scene) && SubLevel::GetSubLevel(f.scene)->success == 0; }));
  // Leaves time for a second request or a late change of screen before both are ruled out.
  f.run_for(std::chrono::milliseconds(200));
  EXPECT_TRUE(f.node("UI/playArea").active());
  EXPECT_EQ(service.count("sub_levels"), 1);
  EXPECT_EQ(PPManager::Get_API_DATA_SubLevel(f.scene, 4), refused);
}

TEST(PlayArea, LeavingDuringAnAnswerStopsItsRoutines) {
  ListService service;
  PlayScene f(service);
  // With a single question, the right answer would finish the level if its routines ran on.
  f.open(PlayScene::kTextLevel, questions(service, 1));
  f.press_right();
  f.wait(0.2);
  f.back_key();
  f.wait(1.5);
  EXPECT_TRUE(f.lines_among({"Level Done"}).empty());
  EXPECT_FALSE(f.node("UI/playArea/levelComplete").active());
  f.open(PlayScene::kTextLevel, questions(service, 1));
  EXPECT_TRUE(f.mode().isWorking) << "the next showing starts afresh";
  EXPECT_EQ(f.sprite_at(1), "play/answer_normal");
}

TEST(PlayArea, TheShortMessageShowsTheLatestTextAndGoesASecondAfterTheFirst) {
  ListService service;
  PlayScene f(service);
  f.open(PlayScene::kTextLevel, questions(service, 1));
  engine::Node& popup = f.node("UI/playArea/sufficientPopUp");
  PlayArea::Sufficient(f.scene, "Coins");
  EXPECT_TRUE(popup.active());
  EXPECT_EQ(popup.find("box/label")->text->text, "You have not sufficient Coins.");
  f.wait(0.5);
  PlayArea::Sufficient(f.scene, "Lives");
  EXPECT_EQ(popup.find("box/label")->text->text, "You have not sufficient Lives.");
  // 30 frames and now 33 make 63, just over a second after the first call but only 0.55 s after
  // the second, so a second call that restarted the time would fail here.
  f.wait(0.55);
  EXPECT_FALSE(popup.active()) << "hidden by the first call's second";
}

}  // namespace
}  // namespace bv::test
