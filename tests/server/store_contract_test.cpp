// The store's contract, as one table of cases run against each store: SQLite (the built-in
// default) and PostgreSQL (for several processes). Both keep the same guarantees: a
// transaction is all or nothing, a balance never goes below zero, a prize is paid once, a
// ledger key is taken once, one device has one account, and a read never waits for a write.
#include <gtest/gtest.h>

#include <atomic>
#include <future>
#include <memory>
#include <thread>

#include "server/pg_schema.h"
#include "server/pg_store.h"
#include "server/pg_test_database.h"
#include "server/service_harness.h"
#include "server/sqlite_schema.h"
#include "server/sqlite_store.h"
#include "server/store_sessions.h"
#include "server/token_hash.h"

namespace bv::test {
namespace {

using namespace std::chrono_literals;
using server::StoreTx;

// store_ is declared last and so destroyed first, while the folder or database it is open on still
// exists.
class StoreContract : public ::testing::TestWithParam<StoreKind> {
 protected:
  void SetUp() override {
    if (GetParam() == StoreKind::Postgres) {
      pg_.emplace();
      BV_REQUIRE_POSTGRES(*pg_);
    }
    open();
  }

  // Closes the current store before it opens the next, so the old one has let go of the data by
  // then. Calling it again in a case reopens what that case has written.
  void open() {
    store_.reset();
    if (GetParam() == StoreKind::Postgres) {
      store_ = server::PgStore::open(pg_->url(), 8);
    } else {
      store_ = server::SqliteStore::open(dir_.path());
    }
  }

  std::int32_t new_user(const std::string& device, std::int64_t coins = 100) {
    std::int32_t id = 0;
    // Each account gets a transaction of its own, and the id leaves it through the captured
    // variable. If the store refuses the account, the exception passes through to the caller.
    store_->write([&](StoreTx& tx) { id = tx.create_user(device, "t", coins, 1000).user_id; });
    return id;
  }

  std::int64_t coins(std::int32_t user_id) {
    // The store refuses a balance of -1, so this start value cannot be mistaken for one that was
    // read. The user has to exist, because the lookup's result is dereferenced directly.
    std::int64_t out = -1;
    store_->read([&](StoreTx& tx) { out = tx.find_user(user_id)->coins; });
    return out;
  }

  // Runs `work` on `threads` threads at once, each with a store connection open already.
  void race(int threads, const std::function<void(int)>& work) {
    // The result of this first round is dropped. It gets the opening of connections out of the
    // way, so that the threads in the second round contend for the data.
    bv::test::race(threads, [&](int) { store_->read([](StoreTx& tx) { (void)tx.find_user(0); }); });
    bv::test::race(threads, work);
  }

  TempDir dir_;
  std::optional<PgTestDatabase> pg_;
  std::unique_ptr<server::Store> store_;
};

TEST_P(StoreContract, AccountsAreFoundByIdAndByDeviceAndADeviceHasOne) {
  const std::int32_t a = new_user("dev-a", 100);
  const std::int32_t b = new_user("dev-b", 50);
  EXPECT_NE(a, b);
  store_->read([&](StoreTx& tx) {
    const auto found = tx.find_device("dev-b");
    ASSERT_TRUE(found);
    EXPECT_EQ(found->user_id, b);
    EXPECT_EQ(found->coins, 50);
    EXPECT_EQ(found->signup_time, "t");
    EXPECT_EQ(tx.find_user(a)->device_id, "dev-a");
    EXPECT_FALSE(tx.find_user(b + 100));
    EXPECT_FALSE(tx.find_device("dev-c"));
  });
  // The store itself refuses a second account for a device. Code that wants to find or create one
  // has to look for the device first, within the same transaction.
  EXPECT_THROW(new_user("dev-a"), server::StoreError);
}

// An exception half way, or a step the schema refuses (a balance below zero), undoes the
// whole transaction and leaves the store as it was.
TEST_P(StoreContract, AFailedTransactionChangesNothing) {
  const std::int32_t id = new_user("dev-t", 100);
  // Both changes are made before the throw, so the balance of 5 and the award have to be undone.
  // The exception leaves write() with its own type.
  EXPECT_THROW(store_->write([&](StoreTx& tx) {
    set_balance(tx, id, 5);
    tx.add_award(id, server::Award{0, server::PrizeSource::Vip, 1, 2, 500, 0, false}, 10);
    throw std::runtime_error("fails half way");
  }),
               std::runtime_error);
  // The valid step comes first, so that the refused balance has something to undo: sub level 101
  // must not stay completed.
  EXPECT_THROW(store_->write([&](StoreTx& tx) {
    tx.mark_completed(id, 101, 10);
    set_balance(tx, id, -1);
  }),
               server::StoreError);
  store_->read([&](StoreTx& tx) {
    EXPECT_EQ(tx.find_user(id)->coins, 100);
    EXPECT_TRUE(tx.owed_awards(id).empty());
    EXPECT_TRUE(tx.completed(id).empty());
  });
  store_->write([&](StoreTx& tx) { set_balance(tx, id, 7); });
  EXPECT_EQ(coins(id), 7) << "the store works on after the failures";
}

// A replay replaces the sub level's play with a new id; a play is paid once the ledger holds
// its completion under the play's id.
TEST_P(StoreContract, PlaysGetNewIdsAndArePaidByTheirLedgerEntry) {
  const std::int32_t id = new_user("dev-p");
  const std::int32_t other_user = new_user("dev-q");
  std::int64_t first = 0, second = 0, other = 0, theirs = 0;
  store_->write([&](StoreTx& tx) {
    // A play belongs to a user and a sub level. These three differ in one or the other, so none of
    // them replaces another.
    first = tx.start_play(id, 101, 10);
    other = tx.start_play(id, 102, 11);
    theirs = tx.start_play(other_user, 101, 12);
  });
  store_->write([&](StoreTx& tx) {
    // The first play is paid under its id as text. The replay gets a new id, which no ledger entry
    // carries, so it starts out unpaid although the user and sub level are the same.
    tx.add_entry({id, server::LedgerKind::Level, std::to_string(first), 100, 101, 0, 200, 20});
    second = tx.start_play(id, 101, 30);
  });
  EXPECT_NE(first, second);
  EXPECT_NE(second, other);
  store_->read([&](StoreTx& tx) {
    const auto now = tx.current_play(id, 101);
    ASSERT_TRUE(now);
    EXPECT_EQ(now->play_id, second);
    EXPECT_EQ(now->started_at, 30);
    EXPECT_FALSE(now->paid);
    EXPECT_FALSE(tx.find_play(id, first)) << "the replaced play is gone";
    EXPECT_EQ(tx.find_play(id, other)->sub_level_id, 102);
    EXPECT_FALSE(tx.current_play(other_user, 101)->paid) << "another user's play of the sub level";
    // The id exists but belongs to the first user: a play is found only together with its owner.
    EXPECT_FALSE(tx.find_play(other_user, other)) << "another user's id";
    EXPECT_TRUE(tx.find_play(other_user, theirs));
  });
  store_->write([&](StoreTx& tx) {
    // The same sub level as the earlier entry, but with the second play's id as the key, which is
    // what makes the current play count as paid.
    tx.add_entry({id, server::LedgerKind::Level, std::to_string(second), 100, 101, 0, 300, 40});
  });
  store_->read([&](StoreTx& tx) { EXPECT_TRUE(tx.current_play(id, 101)->paid); });
}

TEST_P(StoreContract, CompletionsDailyAndVipStateAreKept) {
  const std::int32_t id = new_user("dev-d");
  store_->write([&](StoreTx& tx) {
    tx.mark_completed(id, 101, 10);
    // Marking a sub level twice is allowed and leaves it in the list once.
    tx.mark_completed(id, 101, 20);
    tx.mark_completed(id, 103, 20);
    tx.save_daily(id, {500, 3, false});
    // Saving a day again overwrites it, so day 500 ends up checked in, while day 501 is kept
    // beside it. The VIP state has no day: the second save replaces the first.
    tx.save_daily(id, {500, 3, true});
    tx.save_daily(id, {501, 6, false});
    tx.save_vip(id, {1000, 2});
    tx.save_vip(id, {2000, 5});
  });
  store_->read([&](StoreTx& tx) {
    auto done = tx.completed(id);
    // Sorted first, so that the comparison does not depend on the order in which the store lists
    // them.
    std::sort(done.begin(), done.end());
    EXPECT_EQ(done, (std::vector<std::int32_t>{101, 103}));
    EXPECT_TRUE(tx.daily(id, 500)->checked_in);
    EXPECT_EQ(tx.daily(id, 501)->reward_count, 6);
    EXPECT_FALSE(tx.daily(id, 502));
    EXPECT_EQ(tx.vip(id)->available_at, 2000);
    EXPECT_EQ(tx.vip(id)->reward_count, 5);
  });
}

TEST_P(StoreContract, PrizesAreOwedOldestFirstUntilClaimed) {
  const std::int32_t id = new_user("dev-z");
  std::int64_t a = 0, b = 0, c = 0;
  store_->write([&](StoreTx& tx) {
    a = tx.add_award(id, {0, server::PrizeSource::Daily, 3, 2, 100, 0, false}, 10);
    b = tx.add_award(id, {0, server::PrizeSource::Vip, 3, 2, 100, 0, false}, 11);
    c = tx.add_award(id, {0, server::PrizeSource::Daily, 7, 3, 1, 0, true}, 12);  // credited by the game
  });
  store_->read([&](StoreTx& tx) {
    // Prizes a and b are both worth 100 coins; a was added at 10 and b at 11, so a is the one to
    // be claimed first.
    EXPECT_EQ(tx.owed_coin_award(id, 100)->award_id, a);
    // The amount has to match exactly: a prize of 100 does not answer a claim for 50.
    EXPECT_FALSE(tx.owed_coin_award(id, 50));
    const auto owed = tx.owed_awards(id);
    ASSERT_EQ(owed.size(), 2u);
    EXPECT_EQ(owed[0].award_id, a);
    EXPECT_EQ(owed[1].award_id, b);
    EXPECT_EQ(owed[1].source, server::PrizeSource::Vip);
    EXPECT_TRUE(tx.find_award(id, c)->claimed);
    // The award exists, but not for this user id.
    EXPECT_FALSE(tx.find_award(id + 1, a));
  });
  store_->write([&](StoreTx& tx) { tx.mark_claimed(a, 20); });
  store_->read([&](StoreTx& tx) {
    EXPECT_EQ(tx.owed_coin_award(id, 100)->award_id, b);
    EXPECT_TRUE(tx.find_award(id, a)->claimed);
  });
}

TEST_P(StoreContract, TheLedgerTakesEachKeyOnce) {
  const std::int32_t id = new_user("dev-l");
  // coins is the change and balance what remains after it: 100 - 30 = 70. The entries below carry
  // on from there with 170 and 270.
  const server::LedgerEntry buy{id, server::LedgerKind::Purchase, "buy-1", -30, 1, 2, 70, 100};
  store_->write([&](StoreTx& tx) {
    tx.add_entry(buy);
    tx.add_entry({id, server::LedgerKind::Level, "", 100, 101, 0, 170, 110});
    tx.add_entry({id, server::LedgerKind::Level, "", 100, 101, 0, 270, 120});  // no key: the store numbers it
  });
  // A duplicate key throws and is not skipped silently, so whatever else its transaction changed
  // is undone with it.
  EXPECT_THROW(store_->write([&](StoreTx& tx) { tx.add_entry(buy); }), server::StoreError);
  // The same key of another kind is another operation.
  store_->write([&](StoreTx& tx) { tx.add_entry({id, server::LedgerKind::Prize, "buy-1", 50, 2, 50, 320, 130}); });
  store_->read([&](StoreTx& tx) {
    const auto found = tx.find_entry(id, server::LedgerKind::Purchase, "buy-1");
    ASSERT_TRUE(found);
    EXPECT_EQ(found->coins, -30);
    EXPECT_EQ(found->item, 1);
    EXPECT_EQ(found->amount, 2);
    EXPECT_EQ(found->balance, 70);
    EXPECT_EQ(found->created_at, 100);
    EXPECT_FALSE(tx.find_entry(id, server::LedgerKind::Purchase, "buy-2"));
    // The number does not count the purchase written before them. If it did, #2 would be the first
    // level entry, with a balance of 170.
    EXPECT_EQ(tx.find_entry(id, server::LedgerKind::Level, "#2")->balance, 270) << "keyless entries are numbered";
  });
}

TEST_P(StoreContract, SessionsAreKeptByHashTrimmedAndCounted) {
  const std::int32_t a = new_user("dev-s1");
  const std::int32_t b = new_user("dev-s2");
  store_->write([&](StoreTx& tx) {
    tx.add_session("h1", a, 10);
    tx.add_session("h2", a, 20);
    tx.add_session("h3", a, 30);
    tx.add_session("h4", b, 5);
    tx.touch_session("h1", 40);
    tx.touch_session("h2", 15);  // a use older than the one written is no use
  });
  store_->read([&](StoreTx& tx) {
    EXPECT_EQ(tx.find_session("h1")->last_used, 40);
    EXPECT_EQ(tx.find_session("h2")->last_used, 20);
    EXPECT_EQ(tx.find_session("h4")->user_id, b);
    EXPECT_FALSE(tx.find_session("h9"));
    // The last uses are now 40, 20, 30 and 5. All four are later than 0, and three are later than
    // 15.
    EXPECT_EQ(tx.live_sessions(0), 4);
    EXPECT_EQ(tx.live_sessions(15), 3);
  });
  // The arguments are the user, how many sessions it keeps, and the time up to which a last use
  // counts as expired. Expiry covers every user, so b's h4, used at exactly 5, goes too. Of a's
  // sessions, used at 40, 20 and 30, the one at 20 is over the limit of 2.
  store_->write([&](StoreTx& tx) { tx.trim_sessions(a, 2, 5); });  // h4 expired; a keeps h1, h3
  store_->read([&](StoreTx& tx) {
    EXPECT_TRUE(tx.find_session("h1"));
    EXPECT_FALSE(tx.find_session("h2"));
    EXPECT_TRUE(tx.find_session("h3"));
    EXPECT_FALSE(tx.find_session("h4"));
  });
  store_->write([&](StoreTx& tx) { tx.drop_least_used_sessions(1); });
  store_->read([&](StoreTx& tx) {
    EXPECT_FALSE(tx.find_session("h3")) << "used at 30, before h1 at 40";
    EXPECT_TRUE(tx.find_session("h1"));
  });
}

// The sessions of several processes, kept in the store with the in-memory table's limits;
// only the token's hash is stored.
TEST_P(StoreContract, SessionsInTheStoreKeepTheLimits) {
  const std::int32_t a = new_user("dev-x1");
  const std::int32_t b = new_user("dev-x2");
  // The limits are 100 s idle, 3 sessions in all and 2 per user. With 0 as the last argument a
  // found session is not taken on trust for any time, so each step below shows the state of the
  // store.
  server::StoreSessions sessions(*store_, server::SessionLimits{100, 3, 2}, 0, 1, 0);
  const std::string a1 = sessions.open(a, 1000);
  const std::string a2 = sessions.open(a, 1001);
  EXPECT_EQ(sessions.user_of(a1, 1002), a);  // a1 used after a2
  // a1 was used at 1002 and a2 last at its opening at 1001, so a2 makes room for the third.
  const std::string a3 = sessions.open(a, 1003);
  EXPECT_FALSE(sessions.user_of(a2, 1004)) << "a user keeps 2: the one unused longest went";
  EXPECT_EQ(sessions.user_of(a1, 1004), a);
  const std::string b1 = sessions.open(b, 1005);
  // The cap of 3 is already reached, with last uses at 1004 for a1, 1003 for a3 and 1005 for b1.
  // a3 goes, although its user is within its own limit.
  const std::string b2 = sessions.open(b, 1006);
  EXPECT_EQ(sessions.size(1006), 3u) << "at most 3 in all";
  EXPECT_FALSE(sessions.user_of(a3, 1007)) << "the one unused longest of all went";
  EXPECT_EQ(sessions.user_of(b1, 1007), b);
  // Opened at 1006 and not used since, so it is 101 s idle at 1107.
  EXPECT_FALSE(sessions.user_of(b2, 1007 + 100)) << "idle for 100 s: expired";
  store_->read([&](StoreTx& tx) {
    EXPECT_FALSE(tx.find_session(b1)) << "a token is never stored as it is";
    // The store knows a session by the SHA-256 of its token in hex, so a lookup has to hash the
    // token first.
    EXPECT_TRUE(tx.find_session(server::sha256_hex(b1)));
  });
}

// Two processes' sessions on one store: a session one of them found is taken for a moment
// without asking the store again, so one evicted by the other goes there only after it.
TEST_P(StoreContract, ASessionFoundIsAskedForAgainAfterAMoment) {
  const std::int32_t a = new_user("dev-y1");
  // The last argument is how many seconds a session stands once it was found. The limit of one
  // session per user lets a second opening evict the first.
  server::StoreSessions here(*store_, server::SessionLimits{1000, 100, 1}, 0, 1, 2);
  server::StoreSessions there(*store_, server::SessionLimits{1000, 100, 1}, 0, 1, 2);
  const std::string first = there.open(a, 1000);
  // This lookup is what makes the first process remember the session. The 2 s run from here, so
  // the answer still stands at 1001 and the store is asked again at 1002.
  EXPECT_EQ(here.user_of(first, 1000), a);
  there.open(a, 1000);  // a user keeps one session: the first is gone from the store
  // The process that evicted the session refuses it at once, within the same second.
  EXPECT_FALSE(there.user_of(first, 1000));
  EXPECT_EQ(here.user_of(first, 1001), a) << "found a second ago";
  EXPECT_FALSE(here.user_of(first, 1002)) << "asked again";
}

TEST_P(StoreContract, RacingClaimsOfOnePrizePayItOnce) {
  const std::int32_t id = new_user("dev-r", 100);
  std::int64_t award = 0;
  store_->write([&](StoreTx& tx) { award = tx.add_award(id, {0, server::PrizeSource::Vip, 2, 2, 1500, 0, false}, 10); });
  std::atomic<int> paid = 0;
  std::atomic<int> errors = 0;
  race(16, [&](int) {
    try {
      store_->write([&](StoreTx& tx) {
        // The check and the claim have to share one write transaction. With the check in a read of
        // its own, several threads could find the prize unclaimed and each pay it.
        const auto prize = tx.find_award(id, award);
        if (!prize || prize->claimed) return;
        tx.mark_claimed(award, 20);
        set_balance(tx, id, tx.find_user(id)->coins + prize->amount);
        // A rollback does not take this count back. One payment counted and no errors together
        // mean that a single run got this far and was kept.
        ++paid;
      });
    } catch (const std::exception&) {
      ++errors;
    }
  });
  EXPECT_EQ(errors, 0);
  EXPECT_EQ(paid, 1);
  EXPECT_EQ(coins(id), 1600);
}

// Purchases of one account at once: exactly as many succeed as the balance covers, none is
// lost or doubled, and the balance never goes below zero.
TEST_P(StoreContract, ParallelPurchasesOfOneAccountLoseNoUpdate) {
  const std::int32_t id = new_user("dev-m", 100);
  std::atomic<int> bought = 0;
  std::atomic<int> errors = 0;
  // 24 threads with 3 tries each make 72 tries at 7 coins. The 100 coins cover 14 of them, 14 * 7
  // = 98, which leaves 2.
  race(24, [&](int) {
    for (int round = 0; round < 3; ++round) {
      try {
        store_->write([&](StoreTx& tx) {
          // Read inside the transaction that writes it back. Otherwise two threads could both see
          // 100 and both write 93, and one purchase would be lost.
          const std::int64_t balance = tx.find_user(id)->coins;
          // Too little money is an ordinary outcome and returns without a write, so errors counts
          // only exceptions that the store let through.
          if (balance < 7) return;
          set_balance(tx, id, balance - 7);
          ++bought;
        });
      } catch (const std::exception&) {
        ++errors;
      }
    }
  });
  EXPECT_EQ(errors, 0);
  EXPECT_EQ(bought, 14);
  EXPECT_EQ(coins(id), 2);
}

TEST_P(StoreContract, RacingFirstLoginsOfOneDeviceMakeOneAccount) {
  for (int round = 0; round < 5; ++round) {
    // A new device in each round, so the race is for a first login every time.
    const std::string device = "dev-same-" + std::to_string(round);
    std::atomic<int> created = 0;
    std::atomic<int> errors = 0;
    // One slot for each thread, so they can be written without a lock. A slot left at 0 would show
    // a thread that got no account.
    std::vector<std::int32_t> seen(16, 0);
    race(16, [&](int i) {
      try {
        store_->write([&](StoreTx& tx) {
          // Looking and creating share one write transaction, so a thread that comes later finds
          // the account the first one made and does not run into the refusal of a second.
          auto account = tx.find_device(device);
          if (!account) {
            account = tx.create_user(device, "t", 100, 10);
            ++created;
          }
          seen[static_cast<std::size_t>(i)] = account->user_id;
        });
      } catch (const std::exception&) {
        ++errors;
      }
    });
    EXPECT_EQ(errors, 0) << device;
    EXPECT_EQ(created, 1) << device;
    for (const std::int32_t id : seen) EXPECT_EQ(id, seen.front()) << device;
  }
}

TEST_P(StoreContract, AReadDoesNotWaitForAWrite) {
  const std::int32_t id = new_user("dev-w", 100);
  std::promise<void> release;
  std::shared_future<void> released = release.get_future().share();
  std::promise<void> holding;
  auto writer = std::async(std::launch::async, [&] {
    store_->write([&](StoreTx& tx) {
      set_balance(tx, id, 5);
      // Signalled after the balance was changed, so the read starts while an uncommitted 5 is in
      // place. The wait below keeps the transaction open until the read has answered or timed out.
      holding.set_value();
      released.wait();
    });
  });
  holding.get_future().wait();
  // Read on a thread of its own, so that a blocked read shows up as a timeout after 3 s and does
  // not hang the test.
  auto reader = std::async(std::launch::async, [&] { return coins(id); });
  const bool answered = reader.wait_for(3s) == std::future_status::ready;
  // The writer has to be released before the assertion. A failed ASSERT returns at once, and the
  // destructor of a future from std::async waits for its task, so a writer still held would block
  // the test for good.
  release.set_value();
  // Waits for the commit, which the last check of 5 relies on, and rethrows an exception from the
  // writer.
  writer.get();
  ASSERT_TRUE(answered) << "the read waited for the write";
  EXPECT_EQ(reader.get(), 100) << "the read sees what was committed before it";
  EXPECT_EQ(coins(id), 5);
}

TEST_P(StoreContract, DataOutlivesTheStoreAndTheSchemaIsCurrent) {
  const std::int32_t id = new_user("dev-o", 42);
  // Opens a new store on the same folder or database, so the 42 has to come from what was saved.
  open();
  EXPECT_EQ(coins(id), 42);
  // The schema version equals the number of migrations. A migration added for one store therefore
  // needs a counterpart in the other's list, or the check below stops the test.
  const int expected = static_cast<int>(server::schema_migrations().size());
  ASSERT_EQ(static_cast<int>(server::pg_schema_migrations().size()), expected) << "the stores' migrations go together";
  if (GetParam() == StoreKind::Postgres) {
    // The version is asked of the concrete store. The cast is to a reference, so a store of
    // another type would throw std::bad_cast.
    EXPECT_EQ(dynamic_cast<server::PgStore&>(*store_).schema_version(), expected);
  } else {
    EXPECT_EQ(dynamic_cast<server::SqliteStore&>(*store_).schema_version(), expected);
  }
}

INSTANTIATE_TEST_SUITE_P(Stores, StoreContract, ::testing::Values(StoreKind::Sqlite, StoreKind::Postgres),
                         store_kind_name);

}  // namespace
}  // namespace bv::test
