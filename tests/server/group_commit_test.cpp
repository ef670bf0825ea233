// Writes that arrive together commit together, each still all or nothing, and every answered
// write survives a kill -9.
#include <gtest/gtest.h>
#include <signal.h>

#include <atomic>
#include <future>
#include <thread>

#include "server/service_harness.h"
#include "server/service_process.h"
#include "server/sqlite_store.h"
#include "server/write_queue.h"

namespace bv::test {
namespace {

using namespace std::chrono_literals;

// While one batch commits, the writes that come in wait and go together into the next; one of
// them that fails is undone alone.
TEST(GroupCommit, WritesThatArriveTogetherShareACommitAndFailAlone) {
  TempDir dir;
  auto store = server::SqliteStore::open(dir.path());
  constexpr int writers = 16;
  std::vector<std::int32_t> ids;
  store->write([&](server::StoreTx& tx) {
    for (int i = 0; i < writers; ++i) ids.push_back(tx.create_user("dev-" + std::to_string(i), "t", 100, 0).user_id);
  });
  const std::uint64_t commits_before = store->use().commits;
  std::promise<void> release;
  std::shared_future<void> released = release.get_future().share();
  std::promise<void> holding;
  auto first = std::async(std::launch::async, [&] {
    store->write([&](server::StoreTx& tx) {
      set_balance(tx, ids[0], 1);
      holding.set_value();
      released.wait();
    });
  });
  holding.get_future().wait();
  std::vector<std::future<void>> rest;
  for (int i = 1; i < writers; ++i) {
    rest.push_back(std::async(std::launch::async, [&, i] {
      store->write([&](server::StoreTx& tx) {
        set_balance(tx, ids[i], 1000 + i);
        if (i == 7) throw std::runtime_error("this one fails");
      });
    }));
  }
  std::this_thread::sleep_for(300ms);  // all of them waiting behind the first batch
  release.set_value();
  first.get();
  for (int i = 1; i < writers; ++i) {
    if (i == 7) {
      EXPECT_THROW(rest[i - 1].get(), std::runtime_error);
    } else {
      EXPECT_NO_THROW(rest[i - 1].get());
    }
  }
  EXPECT_LE(store->use().commits - commits_before, 3u) << "15 writes waited together, so they share commits";
  store->read([&](server::StoreTx& tx) {
    EXPECT_EQ(tx.find_user(ids[0])->coins, 1);
    EXPECT_EQ(tx.find_user(ids[7])->coins, 100) << "the failed write is undone";
    for (int i = 1; i < writers; ++i) {
      if (i != 7) {
        EXPECT_EQ(tx.find_user(ids[i])->coins, 1000 + i) << i;
      }
    }
  });
}

// A write that waits only for its commit is answered while its batch syncs; one that waits for
// the sync is not, and alone learns that the sync failed.
TEST(GroupCommit, ACommittedWriteIsAnsweredBeforeItsBatchSyncs) {
  std::promise<void> first_may_commit;
  std::shared_future<void> first_commits = first_may_commit.get_future().share();
  std::promise<void> second_may_sync;
  std::shared_future<void> second_syncs = second_may_sync.get_future().share();
  std::promise<void> committing;
  std::atomic<std::uint64_t> batches = 0;
  std::vector<std::size_t> sizes;
  server::WriteQueue queue(
      [&](const std::vector<server::WriteQueue::Entry*>& batch) {
        const std::uint64_t mark = ++batches;
        sizes.push_back(batch.size());
        if (mark == 1) {
          committing.set_value();
          first_commits.wait();
        }
        return mark;
      },
      16,
      [&](std::uint64_t mark) {
        if (mark != 2) return;
        second_syncs.wait();
        throw server::StoreError("the disk went away");
      });
  const server::WriteQueue::Work nothing = [](server::StoreTx&) {};
  auto first = std::async(std::launch::async, [&] { queue.run(nothing); });
  committing.get_future().wait();
  // Both wait behind the first batch; the synced one came first, so it leads the second batch.
  auto synced = std::async(std::launch::async, [&] { queue.run(nothing); });
  std::this_thread::sleep_for(200ms);
  auto committed = std::async(std::launch::async, [&] { queue.run(nothing, false); });
  std::this_thread::sleep_for(200ms);
  first_may_commit.set_value();
  EXPECT_NO_THROW(first.get());
  ASSERT_EQ(committed.wait_for(10s), std::future_status::ready) << "the committed write waited for the sync";
  EXPECT_NO_THROW(committed.get()) << "its commit stands whatever the sync does";
  EXPECT_EQ(synced.wait_for(300ms), std::future_status::timeout) << "the synced write was answered before its sync";
  second_may_sync.set_value();
  EXPECT_THROW(synced.get(), server::StoreError);
  EXPECT_EQ(sizes, (std::vector<std::size_t>{1, 2})) << "the two went together";
}

// Players complete levels as fast as they can while the process is killed: after a restart on
// the same data folder, every completion that was answered is paid, and nothing more than the
// answered ones and the one each had in flight.
TEST(GroupCommit, KillNineLosesNoAnsweredWrite) {
  TempDir dir;
  constexpr int players = 8;
  std::vector<int> answered(players, 0);
  std::vector<std::int32_t> ids(players, 0);
  {
    ServiceProcess service(service_args(dir.path() / "data", unbounded_completions()));
    std::atomic<bool> killed = false;
    std::atomic<int> answers = 0;
    std::vector<std::thread> threads;
    for (int p = 0; p < players; ++p) {
      threads.emplace_back([&, p] {
        try {
          Player player(service.port());
          ids[p] = player.login("kill-" + std::to_string(p));
          while (!killed) {
            if (player.questions(1, 101).body.at("success") != 1) break;
            if (player.complete(1, 101).body.at("Success") == 1) {
              ++answered[p];
              ++answers;
            }
          }
        } catch (const std::exception&) {
          // the connection went with the process
        }
      });
    }
    // At least 0.7 s, and on a loaded machine until the players have had answers.
    const auto until = std::chrono::steady_clock::now() + 10s;
    std::this_thread::sleep_for(700ms);
    while (answers <= 2 * players && std::chrono::steady_clock::now() < until) std::this_thread::sleep_for(20ms);
    service.stop(SIGKILL);
    killed = true;
    for (auto& t : threads) t.join();
  }
  ServiceProcess again(service_args(dir.path() / "data", unbounded_completions()));
  int total = 0;
  for (int p = 0; p < players; ++p) {
    Player player(again.port());
    const auto id = player.login("kill-" + std::to_string(p));
    // A login the kill cut off before its answer may still have made the account.
    if (ids[p] != 0) {
      ASSERT_EQ(id, ids[p]);
    }
    const int paid = (player.balance() - 100) / 100;
    EXPECT_GE(paid, answered[p]) << "player " << p << ": an answered completion was lost";
    EXPECT_LE(paid, answered[p] + 1) << "player " << p;
    total += answered[p];
  }
  EXPECT_GT(total, players) << "the players got answers before the kill";
}

}  // namespace
}  // namespace bv::test
