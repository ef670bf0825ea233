// The ledger's device side in the game's real scene against a scripted service: the outbox kept
// in the preference store, what is sent again at the next start (with the same key) and
// credited once, the prizes still owed offered at start, and a second copy of the game on the
// same store that settles an operation first.
#include <gtest/gtest.h>

#include <set>

#include "economy/ledger.h"
#include "engine/log.h"
#include "engine/prefs.h"
#include "service/outbox.h"
#include "service/protocol/operation_key.h"
#include "session/session.h"
#include "wheel_scene.h"

namespace bv::test {
namespace {

using Kind = PendingOperation::Kind;

const PendingOperation kLife{.kind = Kind::Purchase, .key = "p-1", .item = 2, .coin = 600, .amount = 2};
const PendingOperation kBombs{.kind = Kind::PrizeClaim, .key = "31", .amount = 2, .prize_kind = 1, .award_id = 31};
// Its key is the prize's too: keys are told apart by their kind. Its answers are kept with it.
const PendingOperation kAward{.kind = Kind::LevelAward, .key = "31", .main_level = 1, .sub_level = 2, .play_id = 31,
                              .answers = "1001:w,1002:rb"};

TEST(Outbox, KeepsEachKeyOnceSettlesWithItsCreditInOneTransactionAndSurvivesADamagedList) {
  engine::Log log;
  engine::Prefs store(":memory:", log);
  Outbox box(store, log);
  EXPECT_TRUE(box.add(kLife));
  EXPECT_FALSE(box.add(kLife)) << "one entry a key";
  EXPECT_TRUE(box.add(kBombs));
  EXPECT_TRUE(box.add(kAward));
  EXPECT_EQ(box.pending(), (std::vector<PendingOperation>{kLife, kBombs, kAward}));

  // A credit that throws leaves the entry and every write of the credit as they were.
  EXPECT_THROW(box.settle(kLife,
                          [&] {
                            store.set_int("LIFE", 99);
                            throw std::runtime_error("killed half way");
                          }),
               std::runtime_error);
  EXPECT_FALSE(store.has_key("LIFE"));
  EXPECT_TRUE(box.holds(kLife));

  int credited = 0;
  EXPECT_TRUE(box.settle(kLife, [&] { ++credited; }));
  EXPECT_FALSE(box.settle(kLife, [&] { ++credited; })) << "settled once";
  EXPECT_EQ(credited, 1);
  EXPECT_EQ(box.pending(), (std::vector<PendingOperation>{kBombs, kAward}));

  store.set_string(Outbox::store_key, R"([{"kind":"purchase","key":"p-2","item":1,"coin":300,"amount":5},{"kind":"x"},7])");
  EXPECT_EQ(box.pending().size(), 1u) << "entries that are not operations are left out";
  store.set_string(Outbox::store_key, "{not json");
  EXPECT_TRUE(box.pending().empty());
  EXPECT_EQ(store.get_string(Outbox::damaged_key), "{not json") << "moved aside, not lost";
  EXPECT_TRUE(box.add(kLife));
  EXPECT_EQ(box.pending(), std::vector<PendingOperation>{kLife});
}

TEST(Outbox, PurchaseIdsAreNewEachTimeAndValidKeys) {
  const std::string a = new_purchase_id();
  const std::string b = new_purchase_id();
  EXPECT_NE(a, b);
  EXPECT_EQ(a.size(), 34u);
  EXPECT_TRUE(protocol::is_operation_key(a));
}

struct StartScene : WheelScene {
  using WheelScene::WheelScene;
  Outbox outbox() { return Outbox(store(), scene.log()); }
  void start() { session(scene).hooks.LoggedIn(); }
};

// A purchase, a claim and a level award left by a killed run: sent again with their keys,
// credited from the answers once, and the coins become the service's.
TEST(Ledger, WhatTheLastRunLeftIsSentAgainAtStartWithItsKeyAndCreditedOnce) {
  ListService service;
  service.answer("coin_update", {"", R"({"sucess":1,"user_coin":400,"purchase_id":"p-1","item":2,"amount":2,"repeat":true})"});
  service.answer("claim_prize", {R"({"success":1,"award_id":31,"kind":1,"amount":2,"user_coin":400})"});
  service.answer("level_complete", {R"({"Success":1,"user_coin":400,"play_id":31,"earned_coin":100,"repeat":true})"});
  service.answer("owed_prizes", {R"({"success":1,"user_coin":400,"prizes":[]})"});
  StartScene f(service);
  f.set_counter("LIFE", 3);
  f.set_counter("BOMB", 0);
  f.set_counter("COIN", 1000);
  f.outbox().add(kLife);
  f.outbox().add(kBombs);
  f.outbox().add(kAward);
  f.start();
  ASSERT_TRUE(f.run_until([&] { return !f.store().has_key(Outbox::store_key); }, std::chrono::seconds(8)));
  EXPECT_EQ(f.counter("LIFE"), 5);
  EXPECT_EQ(f.counter("BOMB"), 2);
  EXPECT_EQ(f.counter("COIN"), 400);
  EXPECT_EQ(service.count("coin_update"), 2) << "the empty answer was asked again";
  for (const auto& r : service.received()) {
    if (r.path == "coin_update") {
      EXPECT_EQ(r.form, "user_id=0&coin=600&type=2&purchase_id=p-1&item=2");
    }
    if (r.path == "claim_prize") {
      EXPECT_EQ(r.form, "user_id=0&award_id=31");
    }
    if (r.path == "level_complete") {
      EXPECT_EQ(r.form, "user_id=0&sub_level_id=2&main_level_id=1&earn_coin=100&earn_type=coin&play_id=31"
                        "&answers=1001%3Aw%2C1002%3Arb")
          << "with the answers it was kept with";
    }
  }
  EXPECT_EQ(service.count("level_complete"), 1);
  f.start();
  f.run_for(std::chrono::milliseconds(300));
  EXPECT_EQ(f.counter("LIFE"), 5) << "nothing to send the second time";
  EXPECT_EQ(service.count("coin_update"), 2);
}

// Another copy of the game on the same store settled the purchase while this one waited: this
// one's answer shows the balance and credits nothing more.
TEST(Ledger, AnOperationSettledByAnotherCopyIsNotCreditedAgain) {
  ListService service;
  service.hold_first("coin_update", std::chrono::milliseconds(300));
  service.answer("coin_update", {R"({"sucess":1,"user_coin":400,"purchase_id":"p-1","item":2,"amount":2,"repeat":true})"});
  StartScene f(service);
  f.set_counter("LIFE", 5);
  f.outbox().add(kLife);
  f.start();
  ASSERT_TRUE(f.run_until([&] { return service.count("coin_update") == 1; }));
  f.outbox().settle(kLife, {});  // the other copy
  ASSERT_TRUE(f.run_until([&] { return f.counter("COIN") == 400; }));
  EXPECT_EQ(f.counter("LIFE"), 5);
}

// The prizes the service still owes are offered at start in the collection pop-up, one after
// the other; one whose claim is in the outbox already is not offered again. The claims stay in
// the outbox while the service cannot be reached, and are paid once it can.
TEST(Ledger, ThePrizesStillOwedAreOfferedAtStartAndClaimedUntilTheServiceAnswers) {
  ListService service;
  service.answer("owed_prizes", {R"({"success":1,"user_coin":70,"prizes":[)"
                                 R"({"award_id":31,"source":"daily","reward_count":7,"kind":1,"amount":2},)"
                                 R"({"award_id":32,"source":"vip","reward_count":2,"kind":2,"amount":1500},)"
                                 R"({"award_id":33,"source":"daily","reward_count":2,"kind":2,"amount":150}]})"});
  service.answer("claim_prize", {""});
  StartScene f(service);
  f.scene.find("UI/loadingScreen")->hide();
  f.outbox().add(kBombs);
  f.start();
  ASSERT_TRUE(f.run_until([&] { return f.shown(WheelScene::kCollect); }));
  EXPECT_EQ(f.counter("COIN"), 70) << "the service's balance";
  f.wait(0.6);
  EXPECT_EQ(f.prizes_shown(), std::vector<std::string>{"coin:1500"}) << "31 is being claimed already";
  f.claim();
  f.wait(0.9);
  EXPECT_EQ(f.prizes_shown(), std::vector<std::string>{"coin:150"});
  f.back_key_release();
  ASSERT_TRUE(f.run_until([&] { return !f.shown(WheelScene::kCollect); }));
  EXPECT_TRUE(f.shown("UI/mainLevel")) << "no wheel under them: only the pop-up closes";
  EXPECT_EQ(f.outbox().pending().size(), 3u);
  EXPECT_EQ(f.counter("COIN"), 70) << "nothing paid before an answer";

  service.answer("claim_prize", {R"({"success":1,"kind":2,"amount":0,"user_coin":1720})"});
  ASSERT_TRUE(f.run_until([&] { return !f.store().has_key(Outbox::store_key); }, std::chrono::seconds(10)));
  EXPECT_EQ(f.counter("COIN"), 1720);
  std::set<std::string> claimed;
  for (const auto& r : service.received()) {
    if (r.path == "claim_prize") claimed.insert(r.form);
  }
  EXPECT_EQ(claimed, (std::set<std::string>{"user_id=0&award_id=31", "user_id=0&award_id=32", "user_id=0&award_id=33"}));
}

}  // namespace
}  // namespace bv::test
