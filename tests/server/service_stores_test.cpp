// The whole service on each store: what the rules promise (an answered operation repeats its
// answer, a prize is paid once, a purchase never takes the balance below zero) holds on SQLite
// and on PostgreSQL alike; and on PostgreSQL, every service process serves every player.
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "server/pg_test_database.h"
#include "server/service_harness.h"
#include "server/tcp_relay.h"

namespace bv::test {
namespace {

using protocol::Endpoint;

class ServiceOnStore : public ::testing::TestWithParam<StoreKind> {
 protected:
  void SetUp() override {
    if (GetParam() == StoreKind::Postgres) {
      pg_.emplace();
      BV_REQUIRE_POSTGRES(*pg_);
      harness_.settings.store_url = pg_->url();
    }
    harness_.start();
  }

  // Players of one account on connections of their own, all logged in.
  std::vector<std::unique_ptr<Player>> players_of(const std::string& device, int count) {
    std::vector<std::unique_ptr<Player>> out;
    for (int i = 0; i < count; ++i) {
      out.push_back(std::make_unique<Player>(*harness_.service));
      out.back()->login(device);
    }
    return out;
  }

  TempDir dir_;
  std::optional<PgTestDatabase> pg_;
  ServiceHarness harness_{dir_.path(), 16};
};

TEST_P(ServiceOnStore, AnAnsweredOperationRepeatsItsFirstAnswer) {
  Player player(*harness_.service);
  const std::int32_t id = player.login("dev-repeat");
  const Answer set = player.questions(1, 101);
  ASSERT_EQ(set.body.at("success"), 1) << set.body.dump();
  const std::string play = std::to_string(set.body.at("play_id").get<std::int64_t>());
  harness_.clock->advance(play_seconds);
  const std::vector<std::pair<std::string, std::string>> complete{
      {"user_id", std::to_string(id)}, {"sub_level_id", "101"}, {"main_level_id", "1"},
      {"earn_coin", "100"},            {"earn_type", "coin"},   {"play_id", play}};
  const Answer first = player.post(Endpoint::LevelComplete, complete);
  const Answer again = player.post(Endpoint::LevelComplete, complete);
  EXPECT_EQ(first.body.at("Success"), 1) << first.body.dump();
  EXPECT_EQ(again.body.at("Success"), 1);
  EXPECT_TRUE(again.body.at("repeat").get<bool>());
  EXPECT_EQ(again.body.at("user_coin"), 200) << "paid once";
  const std::vector<std::pair<std::string, std::string>> buy{
      {"user_id", std::to_string(id)}, {"coin", "30"}, {"type", "2"}, {"purchase_id", "buy-0001"}};
  const Answer bought = player.post(Endpoint::CoinUpdate, buy);
  EXPECT_EQ(bought.body.at("user_coin"), 170) << bought.body.dump();
  const Answer bought_again = player.post(Endpoint::CoinUpdate, buy);
  EXPECT_EQ(bought_again.body.at("sucess"), 1);
  EXPECT_TRUE(bought_again.body.at("repeat").get<bool>());
  EXPECT_EQ(player.balance(), 170) << "charged once";
}

TEST_P(ServiceOnStore, RacingClaimsOfAPrizePayItOnce) {
  auto players = players_of("dev-claims", 12);
  Player& first = *players.front();
  const Answer spin = first.call(Endpoint::UpdateDailyTimer);
  ASSERT_FALSE(spin.body.at("error").get<bool>()) << spin.body.dump();
  const std::string award = std::to_string(spin.body.at("award_id").get<std::int64_t>());
  const std::int32_t amount = spin.body.at("amount").get<std::int32_t>();
  const std::int32_t before = first.balance();
  std::atomic<int> paid = 0;
  race(12, [&](int i) {
    Player& p = *players[static_cast<std::size_t>(i)];
    const Answer a = p.post(Endpoint::ClaimPrize, {{"user_id", std::to_string(p.user_id)}, {"award_id", award}});
    if (a.status == 200 && !a.body.value("repeat", false) && a.body.value("success", 0) == 1) ++paid;
  });
  EXPECT_EQ(paid, 1);
  EXPECT_EQ(first.balance(), before + amount);
}

TEST_P(ServiceOnStore, ParallelPurchasesNeverTakeTheBalanceBelowZero) {
  auto players = players_of("dev-shop", 20);
  std::atomic<int> bought = 0;
  race(20, [&](int i) {
    Player& p = *players[static_cast<std::size_t>(i)];
    const Answer a = p.post(Endpoint::CoinUpdate, {{"user_id", std::to_string(p.user_id)},
                                                   {"coin", "7"},
                                                   {"type", "2"},
                                                   {"purchase_id", "shop-" + std::to_string(1000 + i)}});
    if (a.body.value("sucess", 0) == 1) ++bought;
  });
  EXPECT_EQ(bought, 14);
  EXPECT_EQ(players.front()->balance(), 2);
}

INSTANTIATE_TEST_SUITE_P(Stores, ServiceOnStore, ::testing::Values(StoreKind::Sqlite, StoreKind::Postgres),
                         store_kind_name);

// Two service processes (here two services in one process) on one PostgreSQL database: a
// player logged in on one is served by the other, and a session outlives the service that
// opened it.
TEST(ManyServices, EveryServiceOnOneDatabaseServesEveryPlayer) {
  PgTestDatabase pg;
  BV_REQUIRE_POSTGRES(pg);
  TempDir dir_a, dir_b;
  ServiceHarness a(dir_a.path()), b(dir_b.path());
  a.settings.store_url = b.settings.store_url = pg.url();
  a.start();
  b.start();
  Player on_a(*a.service);
  const std::int32_t id = on_a.login("dev-everywhere");
  Player on_b(*b.service);
  on_b.cookie = on_a.cookie;
  on_b.user_id = id;
  EXPECT_EQ(on_b.sub_levels(1).status, 200) << "the session opened on the other service";
  EXPECT_EQ(on_b.coins(30, 2).body.at("user_coin"), 70);
  a.service.reset();
  a.start();
  Player again(*a.service);
  again.cookie = on_a.cookie;
  again.user_id = id;
  EXPECT_EQ(again.balance(), 70) << "the session outlived the service that opened it";
}

// The health check follows the database: ready while it answers, 503 while it is gone (a
// request that needs it gets 500, and changes nothing), ready again once it is back, with no
// failed request after that.
TEST(StoreOutage, TheServiceFollowsItsDatabaseAwayAndBack) {
  PgTestDatabase pg;
  BV_REQUIRE_POSTGRES(pg);
  TcpRelay relay(pg.port());
  TempDir dir;
  ServiceHarness harness(dir.path());
  harness.settings.store_url = pg.url_on_port(relay.port());
  harness.start();
  Player player(*harness.service);
  player.login("dev-outage");
  const auto health = [&] { return player.http().Get("/healthz")->status; };
  EXPECT_EQ(health(), 200);
  std::vector<std::unique_ptr<Player>> others;
  for (int i = 0; i < 8; ++i) {
    others.push_back(std::make_unique<Player>(*harness.service));
    others.back()->login("dev-outage-" + std::to_string(i));
  }
  race(8, [&](int i) { others[static_cast<std::size_t>(i)]->balance(); });  // connections open in the pool
  relay.cut();
  EXPECT_EQ(health(), 503);
  EXPECT_EQ(player.coins(30, 2).status, 500);
  relay.restore();
  EXPECT_EQ(health(), 200);
  for (int i = 0; i < 10; ++i) EXPECT_EQ(player.coins(1, 2).status, 200) << "request " << i << " after the database came back";
  EXPECT_EQ(player.balance(), 90) << "the purchase while it was gone changed nothing";
}

}  // namespace
}  // namespace bv::test
