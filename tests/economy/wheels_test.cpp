// The daily and VIP wheels: the turn to the service's prize for every reward_count (and for
// counts outside the tables), the VIP countdown label and spin button, the request each spin
// sends, a spin the service refuses or whose answer is lost, and what a second press, Close or
// the back key mid-spin does.
#include <gtest/gtest.h>

#include <algorithm>

#include "economy/daily_spin.h"
#include "economy/vip_spin.h"
#include "shell/daily_rewards.h"
#include "shell/director.h"
#include "shell/show_toast.h"
#include "wheel_scene.h"

namespace bv::test {
namespace {

constexpr const char* kNextCountdown = R"({"error":false,"reward_count":3,"message":"m","diff":3725,"diff1":"x"})";

struct TurnCase {
  std::int32_t reward_count;
  float angle;                     // where the wheel stops
  std::vector<std::string> prize;  // the collection pop-up's picture, "kind:amount"
};

const TurnCase kDailyTurns[] = {
    {1, 1845, {"coin:500"}}, {2, 1890, {"coin:150"}}, {3, 1935, {"coin:100"}}, {4, 1980, {"coin:80"}},
    {5, 2025, {"coin:50"}},  {6, 2070, {"pass:1"}},   {7, 2115, {"bomb:2"}},   {8, 2160, {"peti:1"}},
    {0, 1800, {}},           {9, 2205, {}},           {-1, 1755, {}},
};

const TurnCase kVipTurns[] = {
    {1, 1860, {"coin:500"}}, {2, 1920, {"coin:1500"}}, {3, 1980, {"coin:100"}}, {4, 2040, {"coin:1000"}},
    {5, 2100, {"coin:50"}},  {6, 2160, {"coin:2000"}}, {0, 1800, {"coin:1"}},   {7, 2220, {"coin:1"}},
    {-2, 1680, {"coin:1"}},
};

void hold_daily(engine::Scene& scene, std::int32_t reward_count) {
  protocol::CheckDailyRewardWrapper held;
  held.success = 1;
  held.reward_count = reward_count;
  DailyRewards::KeepCheckDailyReward(scene, held);
}
void hold_timer(engine::Scene& scene, std::int32_t diff, std::int32_t reward_count) {
  protocol::DailyTimerWrapper held;
  held.reward_count = reward_count;
  held.diff = diff;
  DailyRewards::KeepDailyTimer(scene, held);
}

// Presses, then checks the turn, which starts once the service's answer is in: from rest,
// three quarters of the way at its middle (an ease-out quadratic over 2 s), still turning just
// before its end, and then the collection pop-up. `each_frame` runs after every frame until the
// stop.
void check_turn(WheelScene& f, const char* wheel, const TurnCase& c, const std::function<void()>& press,
                const std::function<void()>& each_frame = [] {}) {
  const auto wait = [&](double seconds) {
    for (int i = 0; i < static_cast<int>(seconds * 60 + 0.5); ++i) {
      f.frames(1);
      each_frame();
    }
  };
  const float before = f.angle(wheel);
  press();
  ASSERT_TRUE(f.run_until([&] {
    each_frame();
    return f.angle(wheel) != before;
  })) << "the turn starts with the answer";
  EXPECT_LT(f.angle(wheel), 60) << "from rest: one frame of the turn";
  wait(1.0);
  EXPECT_NEAR(f.angle(wheel) / c.angle, 0.75, 0.02) << "half way through the turn";
  wait(0.9);
  EXPECT_FALSE(f.shown(WheelScene::kCollect)) << "not before the wheel stops";
  ASSERT_TRUE(f.run_until([&] {
    each_frame();
    return f.shown(WheelScene::kCollect);
  }));
  EXPECT_FLOAT_EQ(f.angle(wheel), c.angle);
  f.wait(0.6);
  EXPECT_EQ(f.prizes_shown(), c.prize);
}

TEST(DailySpin, EachRewardCountTurnsFiveTimesPlusItsSectorsAndOpensItsPrize) {
  ListService service;
  WheelScene f(service);
  int spins = 0;
  for (const TurnCase& c : kDailyTurns) {
    SCOPED_TRACE("reward_count " + std::to_string(c.reward_count));
    hold_daily(f.scene, c.reward_count);
    f.open_wheel(WheelScene::kDaily);
    EXPECT_EQ(f.angle(WheelScene::kDaily), 0) << "at rest when shown";
    f.node("UI/DailySpin/spin").rotation.z = 123;  // a spin starts from rest whatever the wheel shows
    check_turn(f, WheelScene::kDaily, c, [&] { f.press_daily_spin(); });
    ++spins;
    ASSERT_TRUE(f.run_until([&] { return service.count("daily_check_in") >= spins; }));
    EXPECT_EQ(service.count("daily_check_in"), spins) << "one check-in a spin";
    f.claim();
    f.wait(0.3);
    EXPECT_FALSE(f.shown(WheelScene::kCollect));
    EXPECT_FALSE(f.shown(WheelScene::kDaily));
  }
}

TEST(VipSpin, EachRewardCountTurnsFiveTimesPlusItsSectorsPaysItsCoinsAndAsksForTheNextCountdown) {
  ListService service;
  service.answer("daily_timer", {kNextCountdown});
  WheelScene f(service);
  int spins = 0;
  for (const TurnCase& c : kVipTurns) {
    SCOPED_TRACE("reward_count " + std::to_string(c.reward_count));
    hold_timer(f.scene, 0, 5);  // the held countdown's count is not this spin's prize
    service.answer("update_daily_timer", {R"({"error":false,"reward_count":)" + std::to_string(c.reward_count) +
                                          R"(,"award_id":9,"kind":2,"diff":0})"});
    f.open_wheel(WheelScene::kVip);
    ASSERT_TRUE(f.vip_button_on());
    bool button_stayed_off = true;
    bool caption_stayed_hidden = true;
    check_turn(f, WheelScene::kVip, c, [&] { f.press_vip_spin(); }, [&] {
      button_stayed_off = button_stayed_off && !f.vip_button_on();
      caption_stayed_hidden = caption_stayed_hidden && !f.vip_label_shown();
    });
    EXPECT_TRUE(button_stayed_off) << "the held countdown still says 0 during the spin";
    EXPECT_TRUE(caption_stayed_hidden) << "no \"Next spin in\" while the wheel turns";
    ++spins;
    // The spin's update and the countdown asked at its end are two transfers under way together.
    ASSERT_TRUE(f.run_until([&] {
      return service.count("daily_timer") == spins && service.count("update_daily_timer") >= spins && Director::dailyTimer(f.scene);
    }));
    EXPECT_EQ(service.count("update_daily_timer"), spins);
    // The label shows again with the next countdown (its text may still be the last spin's).
    ASSERT_TRUE(f.run_until([&] { return f.vip_label_shown() && f.vip_label() == "1 : 2 : 4"; }))
        << "the service's next countdown, counting down";
    EXPECT_FALSE(f.vip_button_on());
    f.claim();
    f.wait(0.3);
    EXPECT_FALSE(f.shown(WheelScene::kCollect));
    EXPECT_FALSE(f.shown(WheelScene::kVip));
  }
}

struct CountdownCase {
  const char* name;
  std::optional<std::int32_t> diff;  // none: no answer held
  std::string label;
  bool label_shown;
  bool button_on;
};

TEST(VipSpin, TheLabelAndTheButtonFollowTheCountdown) {
  const CountdownCase cases[] = {
      {"59 s", 59, "0 : 0 : 59", true, false},
      {"3725 s", 3725, "1 : 2 : 5", true, false},
      {"zero", 0, "old text", false, true},
      {"no answer held", std::nullopt, "old text", true, false},
  };
  for (const CountdownCase& c : cases) {
    SCOPED_TRACE(c.name);
    ListService service;
    WheelScene f(service);
    f.node("UI/VipSpin/panel/timerText").text->text = "old text";
    DailyRewards::KeepDailyTimer(f.scene, std::nullopt);
    if (c.diff) hold_timer(f.scene, *c.diff, 2);
    f.open_wheel(WheelScene::kVip);
    EXPECT_EQ(f.vip_label(), c.label);
    EXPECT_EQ(f.vip_label_shown(), c.label_shown);
    EXPECT_EQ(f.vip_button_on(), c.button_on);
    if (!c.diff) {
      hold_timer(f.scene, 59, 2);  // the answer comes while the wheel is open
      f.frames(1);
      EXPECT_EQ(f.vip_label(), "0 : 0 : 59");
    }
  }
}

TEST(VipSpin, TheButtonTurnsOnWhenTheCountdownReachesExactlyZero) {
  ListService service;
  WheelScene f(service);
  hold_timer(f.scene, 2, 4);
  Timer::StartTimer(f.scene);  // the countdown as a daily-timer answer starts it: 1 at once, then 0
  f.open_wheel(WheelScene::kVip);
  EXPECT_FALSE(f.vip_button_on());
  EXPECT_EQ(f.vip_label(), "0 : 0 : 1");
  f.wait(0.5);
  EXPECT_TRUE(f.vip_button_on());
  EXPECT_FALSE(f.vip_label_shown());
  EXPECT_EQ(VipSpin::TimerText(86399), "23 : 59 : 59");
}

TEST(DailySpin, ASecondPressOrACloseWhileTheWheelTurnsDoesNothing) {
  ListService service;
  WheelScene f(service);
  hold_daily(f.scene, 7);
  f.open_wheel(WheelScene::kDaily);
  f.press_daily_spin();
  f.wait(0.1);
  f.press_daily_spin();
  f.wait(1.0);
  f.press_daily_spin();
  f.tap(f.node("UI/DailySpin/closeButton"));
  ASSERT_TRUE(f.run_until([&] { return f.shown(WheelScene::kCollect); }));
  EXPECT_FLOAT_EQ(f.angle(WheelScene::kDaily), 2115);
  f.run_for(std::chrono::milliseconds(200));
  EXPECT_EQ(service.count("daily_check_in"), 1);
  EXPECT_EQ(f.lines_among({"Director : Push none -> CollectPopUP"}).size(), 1u);
  EXPECT_TRUE(f.shown(WheelScene::kDaily));
}

TEST(DailySpin, TheCloseButtonClosesTheWheelAfterItsAnimation) {
  ListService service;
  WheelScene f(service);
  f.open_wheel(WheelScene::kDaily);
  f.tap(f.node("UI/DailySpin/closeButton"));
  f.wait(0.3);
  EXPECT_TRUE(f.shown(WheelScene::kDaily)) << "the button animation, then the closing one";
  f.wait(0.4);
  EXPECT_FALSE(f.shown(WheelScene::kDaily));
  EXPECT_TRUE(f.shown("UI/mainLevel"));
  EXPECT_EQ(service.count("daily_check_in"), 0);
}

TEST(Wheels, TheBackKeyMidSpinLetsTheSpinFinishAndOpensThePrize) {
  for (const char* wheel : {WheelScene::kDaily, WheelScene::kVip}) {
    SCOPED_TRACE(wheel);
    ListService service;
    service.answer("daily_timer", {kNextCountdown});
    service.answer("update_daily_timer", {R"({"error":false,"reward_count":2,"award_id":5,"kind":2,"amount":1500})"});
    service.answer("daily_check_in", {R"({"error":false,"reward_count":2,"award_id":6,"kind":2,"reward":150})"});
    WheelScene f(service);
    hold_timer(f.scene, 0, 4);
    f.open_wheel(wheel);
    if (wheel == WheelScene::kDaily) {
      f.press_daily_spin();
    } else {
      f.press_vip_spin();
    }
    f.wait(0.1);
    f.back_key_release();
    f.wait(1.0);
    f.back_key_release();
    EXPECT_TRUE(f.shown(wheel)) << "the back key waits for the wheel";
    ASSERT_TRUE(f.run_until([&] { return f.shown(WheelScene::kCollect); }));
    f.wait(0.6);
    EXPECT_EQ(f.prizes_shown(), (std::vector<std::string>{wheel == WheelScene::kDaily ? "coin:150" : "coin:1500"}));
  }
}

// The service's refusal: the wheel stays still, nothing is shown or paid, and the player is told.
// A VIP refusal means the held countdown was stale (another copy of the game spun): the
// service's countdown is asked for.
TEST(Wheels, ASpinTheServiceRefusesTurnsNothingAndPaysNothing) {
  for (const char* wheel : {WheelScene::kDaily, WheelScene::kVip}) {
    SCOPED_TRACE(wheel);
    ListService service;
    service.answer("daily_timer", {kNextCountdown});
    service.answer("update_daily_timer", {R"({"error":true,"reward_count":1,"message":"cooling down","diff":3600})"});
    service.answer("daily_check_in", {R"({"error":true,"message":"checked in today already","reward_count":1})"});
    WheelScene f(service);
    std::vector<std::string> toasts;
    const engine::Connection toast = ShowToast::Toast(f.scene).attach([&](const std::string& text) { toasts.push_back(text); });
    f.set_counter("COIN", 10);
    if (wheel == WheelScene::kDaily) hold_daily(f.scene, 1);
    hold_timer(f.scene, 0, 1);
    f.open_wheel(wheel);
    if (wheel == WheelScene::kDaily) {
      f.press_daily_spin();
    } else {
      f.press_vip_spin();
    }
    ASSERT_TRUE(f.run_until([&] { return !toasts.empty(); }));
    EXPECT_EQ(toasts, std::vector<std::string>{"No prize this time: this wheel was spun already."});
    f.wait(2.5);
    EXPECT_EQ(f.angle(wheel), 0);
    EXPECT_FALSE(f.shown(WheelScene::kCollect));
    EXPECT_EQ(f.counter("COIN"), 10);
    EXPECT_EQ(service.count("owed_prizes"), 1) << "asked whether a prize of this wheel is owed: none is";
    EXPECT_EQ(service.count("claim_prize"), 0);
    if (wheel == WheelScene::kVip) {
      EXPECT_EQ(service.count("daily_timer"), 1);
      ASSERT_TRUE(f.run_until([&] { return f.vip_label().starts_with("1 : 2 : "); })) << "the service's countdown";
      EXPECT_FALSE(f.vip_button_on());
    }
    f.back_key_release();
    EXPECT_FALSE(f.shown(wheel)) << "the back key leaves the wheel again";
  }
}

// A check-in carried out whose answer was lost: the copy sent again is refused, and the prize the
// service owes from that wheel is the one turned to and claimed (the newest of that wheel).
TEST(Wheels, ASpinWhoseAnswerWasLostTurnsToThePrizeTheServiceOwes) {
  for (const char* wheel : {WheelScene::kDaily, WheelScene::kVip}) {
    SCOPED_TRACE(wheel);
    ListService service;
    service.answer("daily_timer", {kNextCountdown});
    service.answer("update_daily_timer", {"", R"({"error":true,"message":"cooling down","diff":3600})"});
    service.answer("daily_check_in", {"", R"({"error":true,"message":"checked in today already"})"});
    service.answer("owed_prizes", {R"({"success":1,"user_coin":10,"prizes":[)"
                                   R"({"award_id":3,"source":"daily","reward_count":7,"kind":1,"amount":2},)"
                                   R"({"award_id":4,"source":"vip","reward_count":4,"kind":2,"amount":1000}]})"});
    service.answer("claim_prize", {R"({"success":1,"award_id":3,"kind":1,"amount":2,"user_coin":10})",
                                   R"({"success":1,"award_id":4,"kind":2,"amount":1000,"user_coin":1010})"});
    WheelScene f(service);
    f.set_counter("COIN", 10);
    f.set_counter("BOMB", 0);
    hold_timer(f.scene, 0, 1);
    f.open_wheel(wheel);
    const bool daily = wheel == WheelScene::kDaily;
    check_turn(f, wheel, daily ? TurnCase{7, 2115, {"bomb:2"}} : TurnCase{4, 2040, {"coin:1000"}},
               [&] { daily ? f.press_daily_spin() : f.press_vip_spin(); });
    f.claim();
    ASSERT_TRUE(f.run_until([&] { return service.count("claim_prize") == 1; }));
    EXPECT_EQ(service.received().back().form, daily ? "user_id=0&award_id=3" : "user_id=0&award_id=4");
  }
}

TEST(DailySpin, TheCheckInAsksToClaimEveryPrizeByItsAwardId) {
  ListService service;
  WheelScene f(service);
  f.open_wheel(WheelScene::kDaily);
  f.press_daily_spin();
  ASSERT_TRUE(f.run_until([&] { return service.count("daily_check_in") == 1; }));
  // Other requests (the countdown) may come after it.
  const auto all = service.received();
  const auto check_in = std::find_if(all.begin(), all.end(), [](const Received& r) { return r.path == "daily_check_in"; });
  ASSERT_NE(check_in, all.end());
  EXPECT_EQ(check_in->form, "user_id=0&award_claims=1");
}

}  // namespace
}  // namespace bv::test
