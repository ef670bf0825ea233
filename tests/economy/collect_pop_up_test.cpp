// The collection pop-up over a wheel: the picture and amount it shows, the claim it sends at the
// press (by award id, or the first protocol's coin report for a prize without one), what the
// service's answer credits, the two screens it closes, the back key, and prizes that wait.
#include <gtest/gtest.h>

#include "service/outbox.h"
#include "wheel_scene.h"

namespace bv::test {
namespace {

// Opens prizes through CollectPopUp::Open in a wheel scene and follows each from the picture to
// the counters. A claim goes into the outbox, is sent, and leaves the outbox once a readable
// answer settles it; the pop-up closes without waiting for that answer. The table runs one prize
// per row, and the later tests cover repeated sending, the back key and prizes that queue.
// Scripted answers are used up in order, so their order has to match the order of the requests.
struct ClaimCase {
  const char* name;
  WonPrize prize;
  std::vector<std::string> shown;  // the pictures shown, "kind:amount"
  // Null when the prize is credited without asking the service; form and answer are then null too.
  const char* endpoint;            // where the claim goes
  const char* form;                // its form
  const char* answer;              // the service's answer
  int coins, bombs, passes;        // the counters after the answer (each was 10)
};

// COIN takes the service's balance, while bombs and passes are added to. In the first row coins
// become 999, not 10 + 150 = 160; in the second, bombs become 10 + 2 = 12 and coins 640. The
// refused row also carries a user_coin of 0, which must not be stored. Without an award id, coins
// go through coin_update, whose answer spells its field "sucess", and bombs are credited on the
// device with no request.
const ClaimCase kClaims[] = {
    {"coins by award id", {41, WinItems::COIN, 150}, {"coin:150"}, "claim_prize", "user_id=0&award_id=41",
     R"({"success":1,"award_id":41,"kind":2,"amount":150,"user_coin":999})", 999, 10, 10},
    {"bombs by award id", {42, WinItems::BOMB, 2}, {"bomb:2"}, "claim_prize", "user_id=0&award_id=42",
     R"({"success":1,"award_id":42,"kind":1,"amount":2,"user_coin":640})", 640, 12, 10},
    {"a pass by award id", {43, WinItems::PASS, 1}, {"pass:1"}, "claim_prize", "user_id=0&award_id=43",
     R"({"success":1,"award_id":43,"kind":3,"amount":1,"user_coin":640})", 640, 10, 11},
    {"what the service paid, not what was shown", {44, WinItems::BOMB, 9}, {"bomb:9"}, "claim_prize",
     "user_id=0&award_id=44", R"({"success":1,"award_id":44,"kind":1,"amount":2,"user_coin":640})", 640, 12, 10},
    {"a refused claim credits nothing", {45, WinItems::COIN, 500}, {"coin:500"}, "claim_prize",
     "user_id=0&award_id=45", R"({"success":0,"message":"no prize 45","user_coin":0})", 10, 10, 10},
    {"the treasure", {46, WinItems::PETI, 1}, {"peti:1"}, "claim_prize", "user_id=0&award_id=46",
     R"({"success":1,"award_id":46,"kind":4,"amount":1,"user_coin":640})", 640, 10, 10},
    {"coins without an award id", {0, WinItems::COIN, 150}, {"coin:150"}, "coin_update",
     "user_id=0&coin=150&type=1", R"({"sucess":1,"message":"ok","user_coin":160})", 160, 10, 10},
    {"bombs without an award id", {0, WinItems::BOMB, 2}, {"bomb:2"}, nullptr, nullptr, nullptr, 10, 12, 10},
};

TEST(CollectPopUp, EachClaimShowsItsPrizeAndCreditsWhatTheServiceAnswersThenClosesItselfAndTheWheel) {
  for (const ClaimCase& c : kClaims) {
    SCOPED_TRACE(c.name);
    ListService service;
    if (c.endpoint) service.answer(c.endpoint, {c.answer});
    WheelScene f(service);
    for (const char* key : {"COIN", "BOMB", "PASS"}) f.set_counter(key, 10);
    f.open_wheel(WheelScene::kDaily);

    CollectPopUp::Open(f.scene)(c.prize);
    f.wait(0.6);
    ASSERT_TRUE(f.shown(WheelScene::kCollect));
    EXPECT_EQ(f.prizes_shown(), c.shown);

    f.claim();
    // The screens close on the press, so the request and its answer may still be under way here;
    // the counters are read further down.
    ASSERT_TRUE(f.run_until([&] { return !f.shown(WheelScene::kCollect); }));
    EXPECT_FALSE(f.shown(WheelScene::kDaily)) << "the wheel behind it closes too";
    EXPECT_TRUE(f.shown("UI/mainLevel"));
    if (c.endpoint) {
      ASSERT_TRUE(f.run_until([&] { return service.count(c.endpoint) > 0; }));
      // Gives the answer time to be credited, and a wrongly repeated request time to show up in
      // the count.
      f.run_for(std::chrono::milliseconds(150));
      EXPECT_EQ(service.count(c.endpoint), 1);
      for (const auto& r : service.received()) {
        if (r.path == c.endpoint) {
          EXPECT_EQ(r.form, c.form);
        }
      }
    }
    EXPECT_EQ(f.counter("COIN"), c.coins);
    EXPECT_EQ(f.counter("BOMB"), c.bombs);
    EXPECT_EQ(f.counter("PASS"), c.passes);
    if (c.coins != 10) {
      EXPECT_EQ(f.node("UI/mainLevel/header/coins/label").text->text, std::to_string(c.coins));
    }
    // This holds for the refused row too: a refusal settles the claim, so it is not sent again.
    EXPECT_EQ(f.store().find_string(Outbox::store_key), std::nullopt) << "nothing left to send";
  }
}

TEST(CollectPopUp, TheClaimIsKeptUntilTheServiceAnswersAndASecondPressChangesNothing) {
  ListService service;
  // The first two answers cannot be read as a result, so the claim stays in the outbox and is sent
  // again; the third settles it.
  service.answer("claim_prize", {"", "<html>busy</html>", R"({"success":1,"award_id":7,"kind":2,"amount":150,"user_coin":160})"});
  WheelScene f(service);
  f.set_counter("COIN", 10);
  f.open_wheel(WheelScene::kDaily);
  CollectPopUp::Open(f.scene)({7, WinItems::COIN, 150});
  f.wait(0.6);
  f.claim();
  EXPECT_EQ(f.lines_among({"Web request : POST " + service.api_link() + "claim_prize"}).size(), 1u)
      << "sent in the frame of the press";
  EXPECT_NE(f.store().get_string(Outbox::store_key).find("\"award_id\":7"), std::string::npos) << "kept before it is sent";
  // The second press comes while the first claim is unanswered. It must add no request, so the
  // count below stays at three, one for each scripted answer, and it must close no further screen.
  f.claim();
  // The long limit leaves room for the pauses before the two repeats.
  ASSERT_TRUE(f.run_until([&] { return f.counter("COIN") == 160; }, std::chrono::seconds(8)));
  EXPECT_EQ(service.count("claim_prize"), 3) << "sent again after an empty and a broken answer";
  EXPECT_EQ(f.store().find_string(Outbox::store_key), std::nullopt);
  EXPECT_TRUE(f.shown("UI/mainLevel")) << "two pops, not four";
}

TEST(CollectPopUp, TheBackKeyClaimsThePrizeAsClaimDoes) {
  ListService service;
  service.answer("claim_prize", {R"({"success":1,"award_id":8,"kind":2,"amount":150,"user_coin":160})"});
  WheelScene f(service);
  f.set_counter("COIN", 10);
  f.open_wheel(WheelScene::kDaily);
  CollectPopUp::Open(f.scene)({8, WinItems::COIN, 150});
  f.wait(0.6);
  f.back_key_release();
  ASSERT_TRUE(f.run_until([&] { return !f.shown(WheelScene::kCollect) && f.counter("COIN") == 160; }));
  EXPECT_FALSE(f.shown(WheelScene::kDaily));
  EXPECT_TRUE(f.shown("UI/mainLevel"));
  EXPECT_EQ(service.count("claim_prize"), 1);
  // The prize is gone by now, so this release is ordinary navigation and leaves the main level.
  f.back_key_release();
  EXPECT_FALSE(f.shown("UI/mainLevel")) << "with no prize shown the back key goes back again";
}

TEST(CollectPopUp, APrizeThatComesWhileOneIsShownWaitsItsTurnAndBothArePaid) {
  ListService service;
  service.answer("claim_prize", {R"({"success":1,"award_id":1,"kind":3,"amount":1,"user_coin":50})",
                                 R"({"success":1,"award_id":2,"kind":1,"amount":2,"user_coin":50})"});
  WheelScene f(service);
  f.set_counter("BOMB", 0);
  f.set_counter("PASS", 0);
  // The last field is false for a prize that has no wheel behind it, so claiming it closes one
  // screen instead of two.
  CollectPopUp::Open(f.scene)({1, WinItems::PASS, 1, false});
  // Opened before any frame has run, so it has to queue behind the pass instead of replacing it or
  // sharing its pop-up.
  CollectPopUp::Open(f.scene)({2, WinItems::BOMB, 2, false});
  f.wait(0.6);
  EXPECT_EQ(f.prizes_shown(), (std::vector<std::string>{"pass:1"}));
  f.claim();
  f.wait(0.9);
  ASSERT_TRUE(f.shown(WheelScene::kCollect));
  EXPECT_EQ(f.prizes_shown(), (std::vector<std::string>{"bomb:2"})) << "the next one, alone";
  f.claim();
  // The closing and the two credits arrive independently, so the wait covers all three conditions.
  ASSERT_TRUE(f.run_until([&] { return f.counter("BOMB") == 2 && f.counter("PASS") == 1 && !f.shown(WheelScene::kCollect); }));
  EXPECT_TRUE(f.shown("UI/mainLevel")) << "prizes opened without a wheel close only themselves";
}

}  // namespace
}  // namespace bv::test
