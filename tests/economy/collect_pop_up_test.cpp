// The collection pop-up over a wheel: the picture and amount it shows, the coin report sent at
// the press, the credit after the button animation, and the two screens it closes.
#include <gtest/gtest.h>

#include "wheel_scene.h"

namespace bv::test {
namespace {

struct ClaimCase {
  const char* name;
  std::int32_t amount;
  WinItems kind;
  std::vector<std::string> shown;  // the pictures shown, "kind:amount"
  int coins, bombs, passes;        // what the claim adds
  const char* report;              // the coin report's form, or none
};

const ClaimCase kClaims[] = {
    {"coins", 150, WinItems::COIN, {"coin:150"}, 150, 0, 0, "user_id=0&coin=150&type=1"},
    {"bombs", 2, WinItems::BOMB, {"bomb:2"}, 0, 2, 0, nullptr},
    {"a pass", 1, WinItems::PASS, {"pass:1"}, 0, 0, 1, nullptr},
    {"the treasure", 1, WinItems::PETI, {"peti:1"}, 0, 0, 0, nullptr},
    {"a kind outside the table", 0, WinItems::NONE, {}, 0, 0, 0, nullptr},
};

TEST(CollectPopUp, EachClaimShowsItsPrizeCreditsItAfterTheButtonAnimationAndClosesItselfAndTheWheel) {
  for (const ClaimCase& c : kClaims) {
    SCOPED_TRACE(c.name);
    ListService service;
    service.answer("coin_update", {R"({"sucess":1,"message":"ok","user_coin":999})"});
    WheelScene f(service);
    for (const char* key : {"COIN", "BOMB", "PASS"}) f.set_counter(key, 10);
    f.open_wheel(WheelScene::kDaily);

    CollectPopUp::Open(f.scene)(c.amount, c.kind);
    f.wait(0.6);
    ASSERT_TRUE(f.shown(WheelScene::kCollect));
    EXPECT_EQ(f.prizes_shown(), c.shown);

    f.claim();
    EXPECT_EQ(f.counter("COIN"), 10) << "nothing is credited before the animation ends";
    ASSERT_TRUE(f.run_until([&] { return !f.shown(WheelScene::kCollect); }));
    EXPECT_FALSE(f.shown(WheelScene::kDaily)) << "the wheel behind it closes too";
    EXPECT_TRUE(f.shown("UI/mainLevel"));
    EXPECT_EQ(f.counter("COIN"), 10 + c.coins);
    EXPECT_EQ(f.counter("BOMB"), 10 + c.bombs);
    EXPECT_EQ(f.counter("PASS"), 10 + c.passes);
    if (c.coins > 0) {
      EXPECT_EQ(f.node("UI/mainLevel/header/coins/label").text->text, std::to_string(10 + c.coins));
    }

    if (c.report) {
      ASSERT_TRUE(f.run_until([&] { return service.count("coin_update") > 0; }));
    }
    f.run_for(std::chrono::milliseconds(150));
    std::vector<std::string> reports;
    for (const auto& r : service.received())
      if (r.path != "main_levels") reports.push_back(r.path + " " + r.form);
    EXPECT_EQ(reports, c.report ? std::vector<std::string>{std::string("coin_update ") + c.report} : std::vector<std::string>{});
    if (c.report) {
      EXPECT_EQ(f.counter("COIN"), 10 + c.coins) << "the service's answer is not read";
    }
  }
}

TEST(CollectPopUp, TheReportGoesOutAtThePressAndASecondPressChangesNothing) {
  ListService service;
  WheelScene f(service);
  f.set_counter("COIN", 10);
  f.open_wheel(WheelScene::kDaily);
  CollectPopUp::Open(f.scene)(150, WinItems::COIN);
  f.wait(0.6);
  f.claim();
  EXPECT_EQ(f.lines_among({"Web request : POST " + service.api_link() + "coin_update"}).size(), 1u)
      << "sent in the frame of the press";
  f.claim();
  f.wait(1.0);
  f.run_for(std::chrono::milliseconds(150));
  EXPECT_EQ(service.count("coin_update"), 1);
  EXPECT_EQ(f.counter("COIN"), 160);
  EXPECT_TRUE(f.shown("UI/mainLevel")) << "two pops, not four";
}

TEST(CollectPopUp, OpenedTwiceItShowsBothPicturesAndClaimsTheSecondThenOpensFresh) {
  ListService service;
  WheelScene f(service);
  f.set_counter("BOMB", 0);
  f.set_counter("PASS", 0);
  f.open_wheel(WheelScene::kDaily);
  CollectPopUp::Open(f.scene)(1, WinItems::PASS);
  CollectPopUp::Open(f.scene)(2, WinItems::BOMB);
  f.wait(0.6);
  EXPECT_EQ(f.prizes_shown(), (std::vector<std::string>{"bomb:2", "pass:1"}));
  f.claim();
  f.wait(0.3);
  EXPECT_EQ(f.counter("BOMB"), 2) << "the second prize is the one claimed";
  EXPECT_EQ(f.counter("PASS"), 0);
  EXPECT_FALSE(f.shown(WheelScene::kCollect));

  CollectPopUp::Open(f.scene)(1, WinItems::PETI);
  f.wait(0.6);
  EXPECT_EQ(f.prizes_shown(), (std::vector<std::string>{"peti:1"})) << "hiding put the other pictures away";
}

}  // namespace
}  // namespace bv::test
