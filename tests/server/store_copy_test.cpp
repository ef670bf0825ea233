// brainvale-admin copy-store: a game's SQLite store moved into PostgreSQL, where the service
// carries on with the same accounts, balances, progress and owed prizes.
#include <gtest/gtest.h>

#include "server/admin_run.h"
#include "server/pg_test_database.h"
#include "server/service_harness.h"
#include "server/sqlite_handle.h"
#include "server/sqlite_store.h"

namespace bv::test {
namespace {

using protocol::Endpoint;

// What one player held when the SQLite service stopped. The vector is indexed by the same p that
// builds the device and purchase ids, so the second half can ask PostgreSQL for the same player.
struct Played {
  std::int32_t id = 0;
  std::int32_t balance = 0;
  std::vector<int> locks;
  std::int64_t last_play = 0;
};

TEST(StoreCopy, TheServiceCarriesOnInPostgresqlWithEverythingTheSqliteStoreHeld) {
  PgTestDatabase pg;
  BV_REQUIRE_POSTGRES(pg);
  TempDir dir;
  std::vector<Played> before(3);
  std::int64_t owed_award = 0;
  {
    // The harness lives only in this block, so the SQLite service is gone before copy-store reads
    // its file.
    ServiceHarness sqlite(dir.path());
    sqlite.start();
    for (int p = 0; p < 3; ++p) {
      Player player(*sqlite.service);
      before[p].id = player.login("dev-copy-" + std::to_string(p));
      // Player p completes p + 1 rounds, so player 0 plays once and player 2 three times, and
      // mixed-up accounts are easier to notice.
      for (int round = 0; round <= p; ++round) {
        const Answer set = player.questions(1, 101);
        // Overwritten each round, so the id of the player's latest play is what remains.
        before[p].last_play = set.body.at("play_id").get<std::int64_t>();
        sqlite.clock->advance(play_seconds);
        ASSERT_EQ(player.complete(1, 101).body.at("Success"), 1);
      }
      ASSERT_EQ(player.post(Endpoint::CoinUpdate, {{"user_id", std::to_string(before[p].id)},
                                                   {"coin", "20"},
                                                   {"type", "2"},
                                                   {"purchase_id", "copy-buy-" + std::to_string(p)}})
                    .body.at("sucess"),
                1);
      // Only player 0 asks for an award, and it stays unclaimed here so that the copy has a debt
      // to carry over.
      if (p == 0) owed_award = player.call(Endpoint::UpdateDailyTimer).body.at("award_id").get<std::int64_t>();
      // Read after the rounds, the purchase and the timer call, since each of them may change the
      // balance.
      before[p].balance = player.balance();
      before[p].locks = player.locks(1);
    }
  }
  const std::string file = (dir.path() / server::SqliteStore::file_name).string();
  const AdminRun copied = admin("copy-store --from " + quoted(file) + " --to " + quoted(pg.url()));
  ASSERT_EQ(copied.status, 0) << copied.output;
  EXPECT_NE(copied.output.find("Copied : users 3 rows"), std::string::npos) << copied.output;
  EXPECT_NE(copied.output.find("Checked : 3 accounts"), std::string::npos) << copied.output;

  TempDir other;
  ServiceHarness postgres(other.path());
  // Must be set before start(), and the harness has a fresh directory, so the accounts found below
  // can only come from PostgreSQL.
  postgres.settings.store_url = pg.url();
  postgres.start();
  for (int p = 0; p < 3; ++p) {
    Player player(*postgres.service);
    EXPECT_EQ(player.login("dev-copy-" + std::to_string(p)), before[p].id);
    // Compared before the purchase is repeated and a new play begins, while nothing but the login
    // has touched the account.
    EXPECT_EQ(player.balance(), before[p].balance) << p;
    EXPECT_EQ(player.locks(1), before[p].locks) << p;
    // The same purchase_id as before the copy: it is recognised as a repeat only if the record of
    // that purchase was copied too.
    const Answer repeat = player.post(Endpoint::CoinUpdate, {{"user_id", std::to_string(before[p].id)},
                                                             {"coin", "20"},
                                                             {"type", "2"},
                                                             {"purchase_id", "copy-buy-" + std::to_string(p)}});
    EXPECT_TRUE(repeat.body.value("repeat", false)) << "the ledger came along: " << repeat.body.dump();
    EXPECT_GT(player.questions(1, 101).body.at("play_id").get<std::int64_t>(), before[p].last_play)
        << "a player's play ids are never used twice";
  }
  Player first(*postgres.service);
  first.login("dev-copy-0");
  const Answer claim =
      first.post(Endpoint::ClaimPrize, {{"user_id", std::to_string(before[0].id)}, {"award_id", std::to_string(owed_award)}});
  EXPECT_EQ(claim.body.value("success", 0), 1) << "the prize owed before the copy is claimed after it: " << claim.body.dump();
  Player newcomer(*postgres.service);
  // New ids must continue after the copied ones; a counter still at its start would hand out an id
  // already in use.
  EXPECT_GT(newcomer.login("dev-copy-new"), before[2].id);

  // The target now holds the three copied accounts and the newcomer, hence 4 in the refusal.
  const AdminRun again = admin("copy-store --from " + quoted(file) + " --to " + quoted(pg.url()));
  EXPECT_EQ(again.status, 1);
  EXPECT_NE(again.output.find("already holds 4 accounts"), std::string::npos) << again.output;
}

TEST(StoreCopy, ATableTheCopyDoesNotKnowStopsIt) {
  PgTestDatabase pg;
  BV_REQUIRE_POSTGRES(pg);
  TempDir dir;
  // Opening creates the store file, and reset() lets go of it at once so that a table can be added
  // directly.
  server::SqliteStore::open(dir.path()).reset();
  const auto file = dir.path() / server::SqliteStore::file_name;
  server::SqliteDb(file).exec("CREATE TABLE extra (x INTEGER)");
  const AdminRun copied = admin("copy-store --from " + quoted(file.string()) + " --to " + quoted(pg.url()));
  EXPECT_EQ(copied.status, 1);
  EXPECT_NE(copied.output.find("does not know the table extra"), std::string::npos) << copied.output;
  // A command line without --to exits with 2, unlike the 1 of a copy that was refused.
  EXPECT_EQ(admin("copy-store --from " + quoted(file.string())).status, 2) << "no address to copy to";
}

}  // namespace
}  // namespace bv::test
