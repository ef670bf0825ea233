// Purchases and prize claims: each keyed operation moves coins and items once, whatever
// copies of it arrive, and every coin an account has is in its ledger.
#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <latch>
#include <thread>

#include "fault_proxy.h"
#include "server/service_harness.h"
#include "server/sqlite_handle.h"
#include "server/sqlite_store.h"
#include "service/protocol/codec.h"
#include "service/protocol/prizes.h"
#include "service/protocol/records.h"

namespace bv::test {
namespace {

using protocol::Endpoint;

// One keyed operation as a player sends it, the status key of its answer and the balance once
// it has been carried out.
struct KeyedOperation {
  const char* what;
  std::function<Answer(Player&)> send;
  const char* status_key;
  std::int32_t balance_after;
};

// Items and prices of the shop: bomb 1 (300 coins for 5), life 2 (600 for 2), pass 3 (500 for 2).
class Ledger : public ::testing::Test {
 protected:
  void SetUp() override {
    harness.settings.starting_coins = 1000;
    harness.start();
    player = std::make_unique<Player>(*harness.service);
    player->login("dev-ledger");
  }

  // The account's ledger, summed, straight from the database.
  std::int64_t ledger_sum(std::int32_t user_id) const {
    server::SqliteDb db(dir.path() / server::SqliteStore::file_name);
    server::Statement q(db, "SELECT COALESCE(SUM(coins), 0) FROM ledger WHERE user_id = ?1");
    q.bind(1, user_id);
    q.step();
    return q.integer(0);
  }

  TempDir dir;
  ServiceHarness harness{dir.path()};
  std::unique_ptr<Player> player;
};

TEST_F(Ledger, APurchaseTakesTheItemsPriceAndAnswersWhatItBought) {
  struct Case {
    std::int32_t item;
    std::int32_t coin;
    int sucess;
    std::int32_t amount;
    std::int32_t balance;
    const char* why;
  };
  const Case cases[] = {
      {2, 600, 1, 2, 400, "two lives"},
      {1, 300, 1, 5, 100, "five bombs"},
      {3, 500, 0, 0, 100, "not enough coins left"},
      {1, 250, 0, 0, 100, "not the bomb's price"},
      {4, 100, 0, 0, 100, "the shop sells no item 4"},
      {0, 100, 0, 0, 100, "nor item 0"},
  };
  int n = 0;
  for (const Case& c : cases) {
    const std::string id = "buy-" + std::to_string(n++);
    const Answer a = player->purchase(id, c.item, c.coin);
    EXPECT_EQ(a.status, 200) << c.why;
    EXPECT_EQ(a.body.at("sucess"), c.sucess) << c.why << " " << a.body.dump();
    EXPECT_EQ(a.body.at("user_coin"), c.balance) << c.why;
    EXPECT_EQ(a.body.at("item"), c.sucess ? c.item : 0) << c.why;
    EXPECT_EQ(a.body.at("amount"), c.amount) << c.why;
    EXPECT_EQ(a.body.at("purchase_id"), id) << c.why;
  }
  EXPECT_EQ(ledger_sum(player->user_id), 100);
}

// The answer of a repeat is the first answer: nothing is taken again, also after a restart
// and whatever the copy says besides its id; a refused purchase is judged again.
TEST_F(Ledger, ARepeatedPurchaseIdAnswersTheFirstPurchase) {
  const Answer first = player->purchase("p-1", 3, 500);
  ASSERT_EQ(first.body.at("sucess"), 1);
  EXPECT_EQ(first.body.at("repeat"), false);
  const Answer copy = player->purchase("p-1", 3, 500);
  EXPECT_EQ(copy.body.at("sucess"), 1);
  EXPECT_EQ(copy.body.at("repeat"), true);
  EXPECT_EQ(copy.body.at("item"), 3);
  EXPECT_EQ(copy.body.at("amount"), 2);
  EXPECT_EQ(copy.body.at("user_coin"), 500);
  EXPECT_EQ(player->purchase("p-1", 2, 600).body.at("item"), 3) << "a copy is the first purchase";

  harness.restart();
  player = std::make_unique<Player>(*harness.service);
  player->login("dev-ledger");
  EXPECT_EQ(player->purchase("p-1", 3, 500).body.at("repeat"), true);
  EXPECT_EQ(player->balance(), 500);

  EXPECT_EQ(player->purchase("p-2", 2, 600).body.at("sucess"), 0) << "not enough coins";
  // The VIP prize drawn at the first login: 500 coins.
  ASSERT_EQ(player->claim(player->call(Endpoint::UpdateDailyTimer).body.at("award_id")).body.at("success"), 1);
  EXPECT_EQ(player->purchase("p-2", 2, 600).body.at("user_coin"), 400) << "refused before, judged again";
  EXPECT_EQ(ledger_sum(player->user_id), 400);
}

TEST_F(Ledger, PurchaseIdsAreCheckedLikeEveryField) {
  for (const char* bad : {"", "has space", "ümlaut", "a/b", "x:y"}) {
    const Answer a = player->purchase(bad, 1, 300);
    EXPECT_EQ(a.status, 400) << bad;
    EXPECT_EQ(a.body.at("sucess"), 0) << bad;
  }
  EXPECT_EQ(player->purchase(std::string(65, 'k'), 1, 300).status, 400);
  EXPECT_EQ(player->purchase(std::string(64, 'k'), 1, 300).body.at("sucess"), 1);
  EXPECT_EQ(player->purchase("123e4567-e89b-12d3-a456-426614174000", 1, 300).body.at("sucess"), 1);
  EXPECT_EQ(player->balance(), 400);
}

// A failure inside the transaction, after the coins were taken and before the purchase was
// entered, leaves both as they were; the same purchase sent again then goes through once.
TEST_F(Ledger, APurchaseThatFailsHalfWayTakesNoCoins) {
  {
    server::SqliteDb db(dir.path() / server::SqliteStore::file_name);
    db.exec("CREATE TRIGGER fail_purchase BEFORE INSERT ON ledger WHEN NEW.kind = 'purchase' "
            "BEGIN SELECT RAISE(ABORT, 'the disk is full'); END");
  }
  const Answer failed = player->purchase("p-fail", 2, 600);
  EXPECT_EQ(failed.status, 500);
  EXPECT_EQ(failed.body.at("sucess"), 0);
  EXPECT_EQ(player->balance(), 1000);
  EXPECT_EQ(ledger_sum(player->user_id), 1000);
  server::SqliteDb(dir.path() / server::SqliteStore::file_name).exec("DROP TRIGGER fail_purchase");
  EXPECT_EQ(player->purchase("p-fail", 2, 600).body.at("repeat"), false);
  EXPECT_EQ(player->purchase("p-fail", 2, 600).body.at("repeat"), true);
  EXPECT_EQ(player->balance(), 400);
  EXPECT_EQ(ledger_sum(player->user_id), 400);
}

// Every prize of the wheels is owed from the answer that awarded it until it is claimed by
// its award id, once; a repeated claim answers the first.
TEST_F(Ledger, PrizesAreOwedUntilClaimedOnce) {
  harness.random->push(2);  // daily prize 2: 150 coins
  const Answer check_in = player->call(Endpoint::DailyCheckIn);
  ASSERT_EQ(check_in.body.at("error"), false);
  EXPECT_EQ(check_in.body.at("reward_count"), 2);
  EXPECT_EQ(check_in.body.at("kind"), 2);
  const std::int64_t daily = check_in.body.at("award_id");
  const Answer vip_spin = player->call(Endpoint::UpdateDailyTimer);  // drawn at the first login: 500 coins
  const std::int64_t vip = vip_spin.body.at("award_id");
  EXPECT_EQ(vip_spin.body.at("amount"), 500);
  EXPECT_NE(daily, vip);

  const Answer owed = player->call(Endpoint::OwedPrizes);
  EXPECT_EQ(owed.body.at("success"), 1);
  ASSERT_EQ(owed.body.at("prizes").size(), 2u);
  EXPECT_EQ(owed.body.at("prizes")[0].at("award_id"), daily);
  EXPECT_EQ(owed.body.at("prizes")[0].at("source"), "daily");
  EXPECT_EQ(owed.body.at("prizes")[0].at("amount"), 150);
  EXPECT_EQ(owed.body.at("prizes")[1].at("source"), "vip");
  EXPECT_EQ(owed.body.at("prizes")[1].at("reward_count"), vip_spin.body.at("reward_count"));

  const Answer claimed = player->claim(vip);
  EXPECT_EQ(claimed.body.at("success"), 1);
  EXPECT_EQ(claimed.body.at("repeat"), false);
  EXPECT_EQ(claimed.body.at("kind"), 2);
  EXPECT_EQ(claimed.body.at("amount"), 500);
  EXPECT_EQ(claimed.body.at("user_coin"), 1500);
  harness.restart();
  player = std::make_unique<Player>(*harness.service);
  player->login("dev-ledger");
  const Answer again = player->claim(vip);
  EXPECT_EQ(again.body.at("success"), 1);
  EXPECT_EQ(again.body.at("repeat"), true);
  EXPECT_EQ(again.body.at("amount"), 500);
  EXPECT_EQ(again.body.at("user_coin"), 1500);
  EXPECT_EQ(player->coins(500, 1).body.at("sucess"), 0) << "the old claim finds it paid too";

  // The old claim by amount pays the daily prize; a claim by its id then answers it paid.
  const Answer plus = player->coins(150, 1);
  EXPECT_EQ(plus.body.at("sucess"), 1);
  EXPECT_EQ(plus.body.at("award_id"), daily);
  EXPECT_EQ(player->claim(daily).body.at("repeat"), true);
  EXPECT_TRUE(player->call(Endpoint::OwedPrizes).body.at("prizes").empty());
  EXPECT_EQ(player->balance(), 1650);
  EXPECT_EQ(ledger_sum(player->user_id), 1650);
}

TEST_F(Ledger, APrizeIsClaimedOnlyByItsWinner) {
  const std::int64_t award = player->call(Endpoint::UpdateDailyTimer).body.at("award_id");
  Player other(*harness.service);
  other.login("dev-other");
  for (const std::int64_t id : {award, award + 1000, std::int64_t{0}}) {
    const Answer a = other.claim(id);
    EXPECT_EQ(a.status, 200);
    EXPECT_EQ(a.body.at("success"), 0) << id;
    EXPECT_EQ(a.body.at("user_coin"), 1000) << id;
  }
  EXPECT_EQ(player->claim(award).body.at("repeat"), false);
}

// A pass, bombs or the treasure stay owed only for a game that says it claims them; for one
// that does not, they are its own to credit, as before (and it gets no award id for them).
TEST_F(Ledger, OtherDailyPrizesAreOwedToAGameThatClaimsThem) {
  struct Case {
    std::int32_t reward_count;
    std::int32_t kind;
    std::int32_t amount;
  };
  int n = 0;
  for (const Case& c : {Case{6, 3, 1}, Case{7, 1, 2}, Case{8, 4, 1}}) {
    for (const bool claims : {false, true}) {
      Player p(*harness.service);
      p.login("dev-prize-" + std::to_string(n++));
      harness.random->push(c.reward_count);
      const Answer in = claims ? p.check_in_claiming_awards() : p.call(Endpoint::DailyCheckIn);
      ASSERT_EQ(in.body.at("error"), false);
      EXPECT_EQ(in.body.at("kind"), c.kind);
      EXPECT_EQ(in.body.at("reward"), c.amount);
      const auto owed = p.call(Endpoint::OwedPrizes).body.at("prizes");
      if (!claims) {
        EXPECT_EQ(in.body.at("award_id"), 0) << c.reward_count;
        EXPECT_TRUE(owed.empty()) << c.reward_count;
        continue;
      }
      ASSERT_EQ(owed.size(), 1u) << c.reward_count;
      EXPECT_EQ(owed[0].at("award_id"), in.body.at("award_id"));
      EXPECT_EQ(owed[0].at("kind"), c.kind);
      const Answer claimed = p.claim(in.body.at("award_id"));
      EXPECT_EQ(claimed.body.at("success"), 1);
      EXPECT_EQ(claimed.body.at("kind"), c.kind);
      EXPECT_EQ(claimed.body.at("amount"), c.amount);
      EXPECT_EQ(claimed.body.at("user_coin"), 1000) << "items are the game's to credit";
    }
  }
}

// Copies of one keyed operation sent at once from many connections of one account (a game
// that sends again while the first is being answered, two copies of the game): every copy
// is answered alike, and the operation is paid or charged once.
TEST_F(Ledger, RacingCopiesOfEachKeyedOperationCountOnce) {
  constexpr int copies = 24;
  std::vector<std::unique_ptr<Player>> sessions;
  for (int c = 0; c < copies; ++c) {
    sessions.push_back(std::make_unique<Player>(*harness.service));
    sessions.back()->login("dev-ledger");
  }
  const std::int64_t award = player->call(Endpoint::UpdateDailyTimer).body.at("award_id");  // 500 coins
  const std::int64_t play = player->start_play(1, 101);
  harness.clock->advance(play_seconds);
  const KeyedOperation cases[] = {
      {"a purchase", [](Player& p) { return p.purchase("race-1", 2, 600); }, "sucess", 400},
      {"a prize claim", [&](Player& p) { return p.claim(award); }, "success", 900},
      {"a level completion", [&](Player& p) { return p.complete_play(1, 101, play); }, "Success", 1000},
  };
  for (const KeyedOperation& c : cases) {
    std::latch go(copies);
    std::atomic<int> accepted = 0;
    std::atomic<int> firsts = 0;
    std::vector<std::thread> threads;
    for (int i = 0; i < copies; ++i) {
      threads.emplace_back([&, i] {
        go.arrive_and_wait();
        const Answer a = c.send(*sessions[i]);
        if (a.body.at(c.status_key) == 1) ++accepted;
        if (!a.body.at("repeat").get<bool>()) ++firsts;
      });
    }
    for (auto& t : threads) t.join();
    EXPECT_EQ(accepted, copies) << c.what;
    EXPECT_EQ(firsts, 1) << c.what;
    EXPECT_EQ(player->balance(), c.balance_after) << c.what;
  }
  EXPECT_EQ(ledger_sum(player->user_id), 1000);
}

// The answer of each keyed operation is lost on the way (dropped after the service answered,
// or the connection cut as soon as the request went on); the game sends the same operation
// again and gets the first answer, and the operation counted once.
TEST_F(Ledger, AnOperationWhoseAnswerWasLostIsSentAgainAndCountsOnce) {
  FaultProxy proxy("127.0.0.1", harness.service->port(),
                   {parse_fault_rule("drop /api/coin_update 1"), parse_fault_rule("cut /api/claim_prize 1"),
                    parse_fault_rule("drop /api/level_complete 1")});
  Player game(proxy.port());
  game.login("dev-ledger");
  const std::int64_t award = game.call(Endpoint::UpdateDailyTimer).body.at("award_id");  // 500 coins
  const std::int64_t play = game.start_play(1, 101);
  harness.clock->advance(play_seconds);
  // A dropped answer was carried out before the copy; a cut one may still be under way.
  const std::pair<KeyedOperation, bool> cases[] = {
      {{"a purchase", [](Player& p) { return p.purchase("lost-1", 1, 300); }, "sucess", 700}, true},
      {{"a prize claim", [&](Player& p) { return p.claim(award); }, "success", 1200}, false},
      {{"a level completion", [&](Player& p) { return p.complete_play(1, 101, play); }, "Success", 1300}, true},
  };
  for (const auto& [c, answered_before] : cases) {
    EXPECT_THROW(c.send(game), std::runtime_error) << c.what << ": its answer is lost";
    const Answer again = c.send(game);
    EXPECT_EQ(again.body.at(c.status_key), 1) << c.what;
    if (answered_before) {
      EXPECT_EQ(again.body.at("repeat"), true) << c.what << ": the first one was carried out";
    }
    EXPECT_EQ(again.body.at("user_coin"), c.balance_after) << c.what;
    EXPECT_EQ(c.send(game).body.at("repeat"), true) << c.what;
  }
  EXPECT_EQ(proxy.faults(), 3);
  EXPECT_EQ(ledger_sum(player->user_id), 1300);
}

// A client of the first forms sends none of the new fields and reads none of the new keys:
// its answers decode into its records as before, and mean what they meant.
TEST_F(Ledger, TheFirstFormsStillWork) {
  const auto spent = protocol::decode<protocol::UpdateCoinWrapper>(player->coins(300, 2).body.dump());
  ASSERT_TRUE(spent);
  EXPECT_EQ(spent->sucess, 1);
  EXPECT_EQ(spent->user_coin, 700);
  EXPECT_EQ(player->coins(300, 2).body.at("user_coin"), 400) << "without a purchase id each one is a purchase";
  const auto set = protocol::decode<protocol::QuestionWrapper<protocol::QuestionEntity>>(player->questions(1, 101).body.dump());
  ASSERT_TRUE(set);
  EXPECT_EQ(set->success, 1);
  EXPECT_EQ(set->questionDetail.size(), 2u);
  harness.clock->advance(play_seconds);
  const auto done = protocol::decode<protocol::LevelCompleteWrapper>(player->complete(1, 101).body.dump());
  ASSERT_TRUE(done);
  EXPECT_EQ(done->Success, 1);
  EXPECT_EQ(done->user_coin, 500);
  const auto spin = protocol::decode<protocol::UpdateDailyTimerWrapper>(player->call(Endpoint::UpdateDailyTimer).body.dump());
  ASSERT_TRUE(spin);
  EXPECT_FALSE(spin->error);
  EXPECT_EQ(player->coins(protocol::vip_prize_coins(spin->reward_count), 1).body.at("sucess"), 1);
  EXPECT_EQ(ledger_sum(player->user_id), player->balance());
}

}  // namespace
}  // namespace bv::test
