// The main level list against a scripted service: loading, asking again, refreshing, the tiles one a frame, what is
// kept, the daily spin, and a tap through the interstitial to the sub levels.
#include <gtest/gtest.h>

#include <thread>

#include "catalogue/list_scene.h"
#include "catalogue/main_level.h"
#include "shell/daily_rewards.h"
#include "service/pp_manager.h"
#include "session/session.h"

namespace bv::test {
namespace {

const std::vector<std::string> kNames = {"Animals", "Birds", "Flags"};

TEST(MainLevelList, FirstRunKeepsTheListAndBuildsOneTileAFrameLaterRunsShowItAndFollowTheService) {
  ListService service;
  service.answer("main_levels", {main_levels(service, kNames)});
  const auto data = GameScene::fresh_data_folder();
  {
    ListScene f(service, {}, data);
    f.open_main_list();
    ASSERT_TRUE(f.run_until([&] { return !f.main_tiles().empty(); }));
    std::vector<std::size_t> counts;
    for (int i = 0; i < 5; ++i) {
      counts.push_back(f.main_tiles().size());
      f.frames(1);
    }
    EXPECT_EQ(counts, (std::vector<std::size_t>{1, 2, 3, 3, 3})) << "one tile a frame, never more than the answer holds";
    EXPECT_EQ(f.main_tiles(), kNames);
    EXPECT_EQ(PPManager::API_DATA_MainLevel(f.scene), main_levels(service, kNames));
    // Each tile shows its picture once it has come.
    ASSERT_TRUE(f.run_until([&] {
      const engine::Node* tile = f.main_list().child(2);
      return tile && tile->raw_image && tile->raw_image->texture && tile->raw_image->texture->width == 64;
    }));
  }
  // A later start shows the stored list at once and follows the service's when it differs.
  const std::vector<std::string> changed = {"Animals", "Reptiles"};
  service.answer("main_levels", {main_levels(service, changed)});
  service.hold_first("main_levels", std::chrono::milliseconds(300));
  {
    ListScene again(service, {}, data);
    again.open_main_list();
    again.frames(4);
    EXPECT_EQ(again.main_tiles(), kNames) << "the stored list, before the service answers";
    ASSERT_TRUE(again.run_until([&] { return again.main_tiles() == changed; })) << "then the service's new one";
    EXPECT_EQ(PPManager::API_DATA_MainLevel(again.scene), main_levels(service, changed));
    EXPECT_EQ(service.count("main_levels"), 2);
  }
  // The same list again: the tiles shown stay (no flicker).
  ListScene third(service, {}, data);
  third.open_main_list();
  ASSERT_TRUE(third.run_until([&] { return third.main_tiles().size() == 2; }));
  const engine::Node* first_tile = third.main_list().child(0);
  ASSERT_TRUE(third.run_until([&] { return service.count("main_levels") == 3; }));
  third.run_for(std::chrono::milliseconds(100));
  EXPECT_EQ(third.main_list().child(0), first_tile);
  EXPECT_EQ(third.main_tiles(), changed);
  std::filesystem::remove_all(data);
}

// One failed answer used to leave the list empty for the whole run, with nothing said.
TEST(MainLevelList, AFailedListIsAskedAgainWhileShownSaysWhyAndIsAskedAgainOnTheNextShowing) {
  ListService service;
  service.answer("main_levels", {"", "<html>503</html>", main_levels(service, kNames)});
  ListScene f(service);
  f.open_main_list();
  engine::Node& status = f.node("UI/mainLevel/status");
  ASSERT_TRUE(f.run_until([&] { return service.count("main_levels") >= 1 && status.active(); }));
  EXPECT_EQ(status.text->text, MainLevel::kUnreachable);
  ASSERT_TRUE(f.run_until([&] { return f.main_tiles() == kNames; }));
  EXPECT_EQ(service.count("main_levels"), 3);
  EXPECT_FALSE(status.active()) << "the message goes when the tiles come";

  // Left while failing: nothing is asked meanwhile, and the next showing asks again.
  ListService down;
  down.answer("main_levels", {""});
  ListScene g(down);
  g.open_main_list();
  ASSERT_TRUE(g.run_until([&] { return down.count("main_levels") >= 2; }));
  g.node("UI/mainLevel").hide();
  g.frames(2);
  const int asked = down.count("main_levels");
  g.run_for(std::chrono::milliseconds(300));
  EXPECT_EQ(down.count("main_levels"), asked) << "no asking while the list is not shown";
  down.answer("main_levels", {main_levels(down, kNames)});
  g.node("UI/mainLevel").show();
  ASSERT_TRUE(g.run_until([&] { return g.main_tiles() == kNames; }));
  EXPECT_FALSE(g.node("UI/mainLevel/status").active());
}

struct Unkept {
  const char* name;
  std::string answer;
  std::size_t tiles;
  bool kept;
};

TEST(MainLevelList, BuildsWhatTheAnswerHoldsAndKeepsOnlyAGoodList) {
  ListService service;
  const std::vector<std::string> five = {"A", "B", "C", "D", "E"};
  std::vector<std::string> thirty;
  for (int i = 0; i < 30; ++i) thirty.push_back(std::string("L").append(std::to_string(i)));
  const Unkept cases[] = {
      {"fewer than twenty", main_levels(service, five), 5, true},
      {"more than twenty", main_levels(service, thirty), 20, true},
      {"success 0", main_levels(service, five, 0), 0, false},
      {"not JSON", "<html>502</html>", 0, false},
      {"empty", "", 0, false},
  };
  for (const auto& c : cases) {
    service.answer("main_levels", {c.answer});
    ListScene f(service);
    f.open_main_list();
    f.run_until([&] { return f.main_tiles().size() >= c.tiles && service.count("main_levels") > 0; });
    f.run_for(std::chrono::milliseconds(100));
    EXPECT_EQ(f.main_tiles().size(), c.tiles) << c.name;
    EXPECT_EQ(!PPManager::API_DATA_MainLevel(f.scene).empty(), c.kept) << c.name;
    EXPECT_EQ(f.node("UI/mainLevel/status").active(), !c.kept) << c.name << ": a list that is not kept says why";
  }
}

TEST(MainLevelList, DailySpinOpensOnTheFirstShowingOnlyEvenWhenItsAnswerComesLate) {
  ListService service;
  service.answer("main_levels", {main_levels(service, kNames)});
  for (const bool late : {false, true}) {
    ListScene f(service);
    const protocol::CheckDailyRewardWrapper due{.success = 1, .reward = 1, .reward_count = 2, .message = ""};
    if (!late) DailyRewards::KeepCheckDailyReward(f.scene, due);
    f.open_main_list();
    f.frames(3);
    if (late) {
      EXPECT_FALSE(f.node("UI/DailySpin").active());
      DailyRewards::KeepCheckDailyReward(f.scene, due);
      f.frames(1);
    }
    EXPECT_TRUE(f.node("UI/DailySpin").active()) << (late ? "late" : "at once");
    Director::Pop(f.scene);  // the spin
    Director::Pop(f.scene);  // the list
    Director::Push(f.scene, {}, f.node("UI/mainLevel").weak_from_this(), false);
    f.frames(3);
    EXPECT_FALSE(f.node("UI/DailySpin").active()) << "not on a later showing";
  }
}

// Taps the first tile and plays the Google interstitial to its end.
TEST(MainLevelList, TapWaitsForTheAdBeforeAskingForTheSubLevels) {
  ListService service;
  service.answer("main_levels", {main_levels(service, kNames)});
  service.answer("sub_levels", {sub_levels(service, {{"One", 0}, {"Two", 1}})});
  ListScene f(service, {{"ads.sim.google.interstitial.fill", 1}});
  f.open_main_list();
  ASSERT_TRUE(f.run_until([&] { return f.main_tiles().size() == 3; }));
  f.run_for(std::chrono::milliseconds(100));  // the interstitial loads
  f.tap(*f.main_list().child(1));
  EXPECT_EQ(Director::whichMainLevel(f.scene), 2);
  ASSERT_TRUE(f.run_until([&] { return f.node("Ads/adCard").active(); }));
  f.run_for(std::chrono::milliseconds(100));
  EXPECT_EQ(service.count("sub_levels"), 0) << "no request while the ad is on screen";
  f.frames(40);
  f.tap(f.node("Ads/adCard/panel/closeButton"));
  ASSERT_TRUE(f.run_until([&] { return f.node("UI/subLevel").active(); }));
  EXPECT_FALSE(f.node("UI/mainLevel").active());
  const auto received = service.received();
  ASSERT_EQ(service.count("sub_levels"), 1);
  EXPECT_NE(received.back().form.find("main_level_id=2"), std::string::npos) << received.back().form;
  ASSERT_TRUE(f.run_until([&] { return f.sub_tiles().size() == 2; }));
  EXPECT_TRUE(PPManager::Get_API_DATA_SubLevel(f.scene, 2).has_value());
  EXPECT_EQ(f.node("UI/subLevel/header/title").text->text, "Birds") << "the header names the tapped category";
}

TEST(MainLevelList, GoogleFailureFallsBackAndTheLastTapWins) {
  ListService service;
  service.answer("main_levels", {main_levels(service, kNames)});
  service.answer("sub_levels", {sub_levels(service, {{"One", 0}})});
  ListScene f(service);
  f.open_main_list();
  ASSERT_TRUE(f.run_until([&] { return f.main_tiles().size() == 3; }));
  f.tap(*f.main_list().child(0));
  f.frames(10);
  // The loading overlay takes the player's touches; a second press reaches the list from code.
  EXPECT_TRUE(f.node("Ads/adLoaded").active());
  auto* list = f.node("UI/mainLevel").get<MainLevel>();
  list->ClickOn_MainLevel(f.main_list().child(2)->shared_from_this(), 3);
  ASSERT_TRUE(f.run_until([&] { return f.node("UI/subLevel").active(); }));
  for (const auto& r : service.received()) {
    if (r.path != "sub_levels") continue;
    EXPECT_NE(r.form.find("main_level_id=3"), std::string::npos) << r.form;
  }
  // Both taps' shows fail on Google; the waiting handler is the last tap's each time.
  const auto order = f.lines_among({"Google Failed", "ORVANE Done", "Google Done"});
  ASSERT_GE(order.size(), 2u);
  EXPECT_EQ(order[0], "Google Failed");
  EXPECT_EQ(std::count(order.begin(), order.end(), "Google Done"), 0);
  EXPECT_EQ(order.back(), "ORVANE Done");
}

// A sub level answer belongs to the main level it was asked for, whatever was tapped since:
// it is kept under that level's id, and the questions of its sub levels are asked for that level.
TEST(MainLevelList, ASubLevelAnswerIsFiledUnderTheLevelItWasAskedFor) {
  ListService service;
  service.answer("main_levels", {main_levels(service, kNames)});
  const std::string animals = sub_levels(service, {{"Cats", 0}});
  service.answer("sub_levels", {animals, sub_levels(service, {{"Sparrows", 0}})});
  service.hold_first("sub_levels", std::chrono::milliseconds(1500));
  ListScene f(service);
  f.open_main_list();
  ASSERT_TRUE(f.run_until([&] { return f.main_tiles().size() == 3; }));
  f.tap(*f.main_list().child(0));  // Animals, level 1
  ASSERT_TRUE(f.run_until([&] { return service.count("sub_levels") == 1; }));
  for (int i = 0; i < 300 && f.node("Ads/adLoaded").active(); ++i) f.frames(1);
  // Birds, level 2, while the answer for Animals is still on its way.
  f.node("UI/mainLevel").get<MainLevel>()->ClickOn_MainLevel(f.main_list().child(1)->shared_from_this(), 2);
  f.frames(1);
  // No frames meanwhile: Birds' own request would follow its ad a second later.
  std::this_thread::sleep_for(std::chrono::milliseconds(1700));
  ASSERT_TRUE(f.run_until([&] { return f.node("UI/subLevel").active(); }));
  ASSERT_EQ(service.count("sub_levels"), 1) << "the answer for Animals came first";
  EXPECT_EQ(PPManager::Get_API_DATA_SubLevel(f.scene, 1).value_or(""), animals);
  EXPECT_FALSE(PPManager::Get_API_DATA_SubLevel(f.scene, 2).has_value()) << "Animals' list kept as Birds'";
  ASSERT_TRUE(f.run_until([&] { return f.sub_tiles() == std::vector<std::string>{"Cats 1"}; }));
  ASSERT_TRUE(f.run_until([&] { return f.node("UI/subLevel/listView/listCategory/categoryPrefab/play").active(); }));
  for (int i = 0; i < 300 && f.node("Ads/adLoaded").active(); ++i) f.frames(1);
  f.tap(f.node("UI/subLevel/listView/listCategory/categoryPrefab/play"));
  ASSERT_TRUE(f.run_until([&] { return service.count("questions") == 1; }));
  for (const auto& r : service.received()) {
    if (r.path == "questions") {
      EXPECT_NE(r.form.find("main_level_id=1&"), std::string::npos) << r.form;
    }
  }
}

TEST(MainLevelList, SubLevelAnswerThatDoesNotDecodeIsAskedAgain) {
  ListService service;
  service.answer("main_levels", {main_levels(service, kNames)});
  service.answer("sub_levels", {"<html>busy</html>", "", sub_levels(service, {{"One", 0}})});
  ListScene f(service);
  f.open_main_list();
  ASSERT_TRUE(f.run_until([&] { return f.main_tiles().size() == 3; }));
  f.tap(*f.main_list().child(0));
  ASSERT_TRUE(f.run_until([&] { return f.node("UI/subLevel").active(); }));
  EXPECT_EQ(service.count("sub_levels"), 3);
}

}  // namespace
}  // namespace bv::test
