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
