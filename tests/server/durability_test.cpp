/*
 * Checks what the SQLite storage keeps and what it refuses: state across a service restart, the
 * schema version, an upgrade from the previous schema, and rollback of a failed write. The first
 * two tests work through a running service and compare answers before and after restart(). The
 * others open the store or the database file directly, and the upgrade test then starts a service
 * on the upgraded file. Each connection is closed before the next one opens the same folder.
 */
#include <gtest/gtest.h>

#include <sqlite3.h>

#include <fstream>
#include <iterator>

#include "server/service_harness.h"
#include "server/sqlite_handle.h"
#include "server/sqlite_schema.h"
#include "server/sqlite_store.h"

namespace bv::test {
namespace {

using protocol::Endpoint;

TEST(Durability, StateSurvivesARestartOnTheSameDataFolder) {
  TempDir dir;
  ServiceHarness harness(dir.path());
  harness.random->push(2);  // VIP prize: 1500 coins
  harness.start();
  std::int32_t id = 0;
  {
    // The block ends this player before restart(); a new one is built on the new service
    // afterwards.
    Player player(*harness.service);
    id = player.login("dev-R");
    ASSERT_EQ(player.questions(1, 101).body.at("success"), 1);
    harness.clock->advance(play_seconds);
    ASSERT_EQ(player.complete(1, 101).body.at("Success"), 1);  // 200
    ASSERT_EQ(player.coins(30, 2).body.at("sucess"), 1);       // 170
    // Left open on purpose: its completion comes only after the restart.
    ASSERT_EQ(player.questions(1, 102).body.at("success"), 1);  // a play under way
    // Makes the 1500 coin prize claimable and starts the cooldown; the claim itself waits until
    // after the restart.
    ASSERT_FALSE(player.call(Endpoint::UpdateDailyTimer).body.at("error").get<bool>());
    ASSERT_FALSE(player.call(Endpoint::DailyCheckIn).body.at("error").get<bool>());
  }
  harness.restart();

  Player player(*harness.service);
  EXPECT_EQ(player.login("dev-R"), id);
  // 0 is open and 1 is locked: completing 101 opened the second level, and the third waits for
  // 102.
  EXPECT_EQ(player.locks(1), (std::vector<int>{0, 0, 1}));
  EXPECT_EQ(player.call(Endpoint::CheckDailyReward).body.at("success"), 0) << "still checked in today";
  // The clock has not moved since the spin, so the full cooldown is still to run.
  EXPECT_EQ(player.call(Endpoint::DailyTimer).body.at("diff"), 4 * 3600);
  harness.clock->advance(play_seconds);
  // 170 kept from before the restart plus 100 for level 102.
  EXPECT_EQ(player.complete(1, 102).body.at("user_coin"), 270) << "the play started before the restart";
  EXPECT_EQ(player.coins(1500, 1).body.at("user_coin"), 1770) << "the prize won before the restart";
}

TEST(Durability, SessionsDoNotOutliveTheService) {
  TempDir dir;
  ServiceHarness harness(dir.path());
  harness.start();
  std::string cookie;
  std::int32_t id = 0;
  {
    Player player(*harness.service);
    id = player.login("dev-S");
    cookie = player.cookie;
  }
  harness.restart();
  Player same(*harness.service);
  // The old cookie and id are set by hand, because a login would open a new session and hide the
  // loss of the old one.
  same.cookie = cookie;
  same.user_id = id;
  EXPECT_EQ(same.call(Endpoint::DailyTimer).status, 403);
}

TEST(Durability, SchemaIsVersionedAndNewerDataIsRefused) {
  TempDir dir;
  {
    auto store = server::SqliteStore::open(dir.path());
    EXPECT_GE(store->schema_version(), 1);
  }
  {
    auto store = server::SqliteStore::open(dir.path());  // reopening migrates nothing and keeps the data
    EXPECT_GE(store->schema_version(), 1);
  }
  // A plain SQLite connection, used to look at the file and change it behind the store's back.
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open((dir.path() / server::SqliteStore::file_name).c_str(), &db), SQLITE_OK);
  std::string journal;
  // The callback has no captures because SQLite takes a plain function pointer; the string travels
  // through the void pointer instead. Returning 0 lets the query go on.
  sqlite3_exec(
      db, "PRAGMA journal_mode",
      [](void* out, int, char** values, char**) {
        *static_cast<std::string*>(out) = values[0];
        return 0;
      },
      &journal, nullptr);
  // WAL mode is recorded in the database file, so this separate connection sees what the store
  // chose.
  EXPECT_EQ(journal, "wal");
  // The schema version lives in user_version, and 999 stands for data written by a newer service.
  ASSERT_EQ(sqlite3_exec(db, "PRAGMA user_version = 999", nullptr, nullptr, nullptr), SQLITE_OK);
  sqlite3_close(db);
  EXPECT_THROW(server::SqliteStore::open(dir.path()), server::StoreError);
}

// A database of the previous schema version upgrades in place: accounts, progress and the
// plays under way carry on.
TEST(Durability, ADatabaseOfThePreviousSchemaUpgradesInPlace) {
  TempDir dir;
  {
    std::ifstream in(fixture("schema_v1.sql"));
    ASSERT_TRUE(in);
    const std::string sql{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    // The handle is a temporary, gone at the end of this statement, so the store below opens the
    // file alone.
    server::SqliteDb(dir.path() / server::SqliteStore::file_name).exec(sql.c_str());
  }
  // The version counts the migrations applied, so an upgraded file ends at the size of the list.
  EXPECT_EQ(server::SqliteStore::open(dir.path())->schema_version(),
            static_cast<int>(server::schema_migrations().size()));
  ServiceHarness harness(dir.path());
  harness.start();
  Player player(*harness.service);
  // Id 1 is the account from the old file; the login must find it and not create another.
  EXPECT_EQ(player.login("dev-old"), 1);
  EXPECT_EQ(player.balance(), 170);
  EXPECT_EQ(player.locks(1), (std::vector<int>{0, 0, 1}));
  // The first round pays 170 + 100 = 270. The repeat is answered as a success with the same 270,
  // so a resent completion is not paid twice.
  for (const char* which : {"the play under way at the upgrade", "its repeat"}) {
    const Answer a = player.complete(1, 102);
    EXPECT_EQ(a.body.at("Success"), 1) << which;
    EXPECT_EQ(a.body.at("user_coin"), 270) << which;
  }
  EXPECT_EQ(player.complete(1, 101).body.at("Success"), 0) << "the play paid before the upgrade left no row";
  ASSERT_EQ(player.questions(1, 101).body.at("success"), 1);
  harness.clock->advance(play_seconds);
  // A fresh question set makes level 101 payable again: 270 + 100 = 370.
  EXPECT_EQ(player.complete(1, 101).body.at("user_coin"), 370);
  EXPECT_EQ(player.locks(1), (std::vector<int>{0, 0, 0}));
}

TEST(Durability, AFailedTransactionChangesNothing) {
  TempDir dir;
  auto store = server::SqliteStore::open(dir.path());
  std::int32_t id = 0;
  store->write([&](server::StoreTx& tx) { id = tx.create_user("dev-T", "t", 100, 0).user_id; });
  // Both changes go through before the throw, so the test covers undoing an update and an insert
  // together. The exception must also reach the caller of write().
  EXPECT_THROW(store->write([&](server::StoreTx& tx) {
    tx.save_account(server::Account{id, "dev-T", 5, "t", 0});
    tx.add_award(id, server::Award{0, server::PrizeSource::Vip, 1, 2, 500, 0, false}, 0);
    throw std::runtime_error("fails half way");
  }),
               std::runtime_error);
  store->read([&](server::StoreTx& tx) {
    EXPECT_EQ(tx.find_user(id)->coins, 100);
    EXPECT_TRUE(tx.owed_awards(id).empty());
  });
}

}  // namespace
}  // namespace bv::test
