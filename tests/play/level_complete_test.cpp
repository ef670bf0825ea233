// The level-complete pop-up: the report retried once a second until it decodes, the three stars
// one after another, the claim with the service's balance, and a fresh pop-up every time.
#include <gtest/gtest.h>

#include <chrono>

#include "catalogue/sub_level.h"
#include "play/level_complete.h"
#include "play_scene.h"

namespace bv::test {
namespace {

constexpr const char* kConfirmed = R"({"Success":1,"message":"ok","user_coin":350})";

// Plays a one-question set to its end and gives the time the pop-up opened.
double complete_level(PlayScene& f, const ListService& service) {
  f.open(4, questions(service, 1), 402);
  f.press_right();
  for (int i = 0; i < 60 && !f.node("UI/playArea/levelComplete").active(); ++i) f.frames(1);
  EXPECT_TRUE(f.node("UI/playArea/levelComplete").active());
  return f.scene.clock().now();
}

float scale_of(PlayScene& f, const std::string& path) { return f.node("UI/playArea/levelComplete/panel/" + path).scale.x; }

TEST(LevelComplete, TheReportIsRetriedEverySecondWhileTheServiceIsDownThenTheClaimPaysTheServicesBalance) {
  ListService service;
  const std::string from_ad = sub_levels(service, {{"Cats", 0}});
  const std::string list = sub_levels(service, {{"Cats", 0}, {"Dogs", 0}});
  service.answer("level_complete", {"", "", kConfirmed});
  service.answer("sub_levels", {from_ad, "not json", list});
  PlayScene f(service);
  complete_level(f, service);

  std::vector<double> asked;
  std::vector<std::chrono::steady_clock::time_point> asked_real;
  ASSERT_TRUE(f.run_until([&] {
    if (service.count("level_complete") > static_cast<int>(asked.size())) {
      asked.push_back(f.scene.clock().now());
      asked_real.push_back(std::chrono::steady_clock::now());
    }
    return asked.size() == 3;
  }));
  // Counted where the service receives them: each frame the loopback's latency takes adds 1/60 s
  // of the racing clock, a dozen frames on a loaded machine.
  EXPECT_GE(asked[1] - asked[0], 0.95) << "a second after the empty answer";
  EXPECT_LT(asked[1] - asked[0], 1.5) << "a second after the empty answer";
  EXPECT_GE(asked[2] - asked[1], 1.0);
  // The back-off's 0.05 to 0.1 s is owed in real time too (the scene's clock races meanwhile).
  EXPECT_GE(asked_real[2] - asked_real[1], std::chrono::milliseconds(50)) << "then the back-off adds a little";
  EXPECT_LE(asked_real[2] - asked_real[1], std::chrono::milliseconds(1000));
  EXPECT_EQ(scale_of(f, "claim"), 0) << "no claim before the confirmation";
  ASSERT_TRUE(f.run_until([&] { return scale_of(f, "claim") == 1; }));
  EXPECT_EQ(f.node("UI/playArea/levelComplete/panel/coinText").text->text, "100");
  const std::string form = service.received().back().form;
  for (const char* part : {"sub_level_id=402", "main_level_id=4", "earn_coin=100", "earn_type=coin"})
    EXPECT_NE(form.find(part), std::string::npos) << form;

  // Both ad networks found nothing; the second one's closing asked for the list, only logged.
  ASSERT_TRUE(f.run_until([&] { return service.count("sub_levels") == 1; }));
  f.frames(2);
  EXPECT_EQ(f.lines_among({"CallSucess : " + from_ad}).size(), 1u);
  EXPECT_TRUE(f.node("UI/playArea").active());

  f.settle_ads();
  f.tap(f.node("UI/playArea/levelComplete/panel/claim"));
  ASSERT_TRUE(f.run_until([&] { return f.node("UI/subLevel").active(); }));
  EXPECT_EQ(service.count("sub_levels"), 3) << "the claim's list asked again at once";
  EXPECT_EQ(CoinPanel::GetCoin(f.scene), 350) << "the balance the service sent";
  EXPECT_FALSE(f.node("UI/playArea").active());
  EXPECT_EQ(PPManager::Get_API_DATA_SubLevel(f.scene, 4), list);
  EXPECT_EQ(SubLevel::GetSubLevel(f.scene)->level.size(), 2u);
}

// A refusal used to leave a pop-up with no button: only the back key got out.
TEST(LevelComplete, ARefusedCompletionShowsTheServicesMessageAndAButtonBackToTheListPayingNothing) {
  struct Case {
    const char* answer;
    const char* shown;
  };
  const Case cases[] = {
      {R"({"Success":0,"message":"Too many levels at once: try again in a minute","user_coin":120,"retry_after":60})",
       "Too many levels at once: try again in a minute"},
      {R"({"Success":0,"user_coin":120})", LevelComplete::kRefused},
  };
  for (const Case& c : cases) {
    ListService service;
    service.answer("level_complete", {c.answer});
    const std::string list = sub_levels(service, {{"Cats", 0}, {"Dogs", 0}});
    service.answer("sub_levels", {list});
    PlayScene f(service);
    const int coins = CoinPanel::GetCoin(f.scene);
    complete_level(f, service);
    ASSERT_TRUE(f.run_until([&] { return scale_of(f, "close") == 1; })) << c.shown;
    // Both ad networks find nothing; the second one's closing asks for the list.
    ASSERT_TRUE(f.run_until([&] { return service.count("sub_levels") == 1; }));
    f.settle_ads();
    const int asked = service.count("sub_levels");
    EXPECT_EQ(service.count("level_complete"), 1) << "a refusal is not sent again";
    EXPECT_EQ(scale_of(f, "claim"), 0);
    const engine::Node& message = f.node("UI/playArea/levelComplete/panel/refused");
    EXPECT_TRUE(message.active());
    EXPECT_EQ(message.text->text, c.shown);
    EXPECT_FALSE(f.node("UI/playArea/levelComplete/panel/coinText").active());

    f.tap(f.node("UI/playArea/levelComplete/panel/close"));
    ASSERT_TRUE(f.run_until([&] { return f.node("UI/subLevel").active() && !f.node("UI/playArea").active(); }))
        << c.shown << " asked " << service.count("sub_levels") << " before " << asked;
    EXPECT_EQ(service.count("sub_levels"), asked + 1) << "the list is asked for again";
    EXPECT_EQ(SubLevel::GetSubLevel(f.scene)->level.size(), 2u);
    EXPECT_EQ(CoinPanel::GetCoin(f.scene), coins) << "nothing is paid";
    EXPECT_FALSE(f.node("UI/playArea").active());

    // The next completion starts from the ordinary pop-up.
    service.answer("level_complete", {kConfirmed});
    complete_level(f, service);
    ASSERT_TRUE(f.run_until([&] { return scale_of(f, "claim") == 1; }));
    EXPECT_FALSE(f.node("UI/playArea/levelComplete/panel/refused").active());
    EXPECT_TRUE(f.node("UI/playArea/levelComplete/panel/coinText").active());
    EXPECT_EQ(scale_of(f, "close"), 0);
  }
}

// The completion of a play the service named waits in the outbox until its answer comes, which
// is the pop-up's to show while it is open (the coins change on Claim); once the pop-up was left
// the ledger shows it, and the coins become the answer's balance.
TEST(LevelComplete, ANamedPlayIsKeptUntilAnsweredAndItsBalanceShownByThePopUpOrOnceItIsLeftByTheLedger) {
  for (const bool left : {false, true}) {
    SCOPED_TRACE(left ? "the pop-up left" : "the pop-up open");
    ListService service;
    service.hold_first("level_complete", std::chrono::milliseconds(400));
    service.answer("level_complete", {R"({"Success":1,"user_coin":350,"play_id":77,"earned_coin":100})"});
    PlayScene f(service);
    const int coins = CoinPanel::GetCoin(f.scene);
    f.open(4, questions(service, 1), 402, 77);
    f.press_right();
    ASSERT_TRUE(f.run_until([&] { return f.node("UI/playArea/levelComplete").active(); }));
    engine::Prefs& store = *PPManager::Store(f.scene);
    EXPECT_TRUE(store.has_key("Outbox")) << "kept before it is sent";
    if (left) f.back_key();
    ASSERT_TRUE(f.run_until([&] { return !store.has_key("Outbox"); }));
    f.frames(2);
    for (const auto& r : service.received()) {
      if (r.path == "level_complete") {
        EXPECT_NE(r.form.find("play_id=77"), std::string::npos) << r.form;
      }
    }
    EXPECT_EQ(CoinPanel::GetCoin(f.scene), left ? 350 : coins);
    if (left) continue;
    ASSERT_TRUE(f.run_until([&] { return scale_of(f, "claim") == 1; }));
    EXPECT_EQ(f.node("UI/playArea/levelComplete/panel/coinText").text->text, "100");
  }
}

// When each star first shows, from the moment the pop-up opened.
std::vector<double> star_times(PlayScene& f, double opened) {
  std::vector<double> first(3, -1);
  for (int i = 0; i < 120; ++i) {
    f.frames(1);
    for (int s = 0; s < 3; ++s)
      if (first[s] < 0 && scale_of(f, "stars/star" + std::to_string(s + 1) + "/fill") > 0) first[s] = f.scene.clock().now() - opened;
  }
  return first;
}

TEST(LevelComplete, TheStarsGrowInOneAfterAnotherAndAgainOnTheNextCompletion) {
  ListService service;
  service.answer("level_complete", {kConfirmed});
  PlayScene f(service);
  for (int round = 1; round <= 2; ++round) {
    const auto first = star_times(f, complete_level(f, service));
    EXPECT_GE(first[0], 0.5) << round << ": after the panel has opened";
    EXPECT_NEAR(first[1] - first[0], 0.25, 0.05) << round;
    EXPECT_NEAR(first[2] - first[1], 0.25, 0.05) << round;
    for (int s = 1; s <= 3; ++s) EXPECT_EQ(scale_of(f, "stars/star" + std::to_string(s) + "/fill"), 1) << round;
    EXPECT_TRUE(f.run_until([&] { return service.count("level_complete") == round; })) << "one report a completion";
    f.back_key();
    for (int s = 1; s <= 3; ++s) EXPECT_EQ(scale_of(f, "stars/star" + std::to_string(s) + "/fill"), 0) << round;
    EXPECT_EQ(scale_of(f, "claim"), 0) << round;
  }
}

// The form's "answers" value, its %-escapes undone.
std::string answers_of(const std::string& form) {
  const std::size_t at = form.find("answers=");
  if (at == std::string::npos) return "(none)";
  std::string out;
  for (std::size_t i = at + 8; i < form.size() && form[i] != '&'; ++i) {
    if (form[i] == '%' && i + 2 < form.size()) {
      out += static_cast<char>(std::stoi(form.substr(i + 1, 2), nullptr, 16));
      i += 2;
    } else {
      out += form[i];
    }
  }
  return out;
}

// A wrong answer before the right one, a bomb before the right one, a pass, a right answer:
// every copy of the completion carries the play's batch, in both question modes, sent as an
// unnamed play is and through the outbox as a play the service named is.
TEST(LevelComplete, TheCompletionCarriesHowEachQuestionOfThePlayWentInEveryCopy) {
  const std::pair<int, int> cases[] = {{PlayScene::kTextLevel, 0}, {PlayScene::kPictureLevel, 0}, {PlayScene::kTextLevel, 77}};
  for (const auto& [main, play] : cases) {
    SCOPED_TRACE("main level " + std::to_string(main) + ", play " + std::to_string(play));
    ListService service;
    service.answer("level_complete", {"", play ? R"({"Success":1,"user_coin":350,"play_id":77,"earned_coin":100})" : kConfirmed});
    PlayScene f(service);
    f.set_counter("BOMB", 3);
    f.set_counter("PASS", 3);
    auto set = questions(service, 4);
    for (std::size_t i = 0; i < set.size(); ++i) set[i].que_id = 1001 + static_cast<std::int32_t>(i);
    f.open(main, set, 101, play);
    const auto right_on_top = [&f](int i) {
      const std::string n = std::to_string(i);
      f.relabel({"R" + n, "A" + n, "B" + n, "C" + n});
    };
    right_on_top(0);
    f.press(2);
    f.wait(1.05);
    f.press(1);
    f.wait(2.0);
    right_on_top(1);
    f.press_bomb();  // hides the second answer, which does not answer in either mode
    f.press(1);
    f.wait(2.0);
    f.press_pass();
    f.wait(2.0);
    f.press_right();
    ASSERT_TRUE(f.run_until([&] { return service.count("level_complete") == 2; })) << main;
    for (const auto& r : service.received()) {
      if (r.path != "level_complete") continue;
      EXPECT_EQ(answers_of(r.form), "1001:w,1002:rb,1003:wp,1004:r") << "main level " << main;
    }
  }
}

}  // namespace
}  // namespace bv::test
