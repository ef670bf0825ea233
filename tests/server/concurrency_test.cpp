#include <gtest/gtest.h>

#include <atomic>
#include <latch>
#include <memory>
#include <thread>

#include "server/service_harness.h"

namespace bv::test {
namespace {

constexpr int clients = 32;

// Each client plays and buys at the same time as the others; every balance must come out
// exact, and the service must answer every request.
TEST(Concurrency, ParallelPlayersEndWithExactBalances) {
  TempDir dir;
  ServiceHarness harness(dir.path(), clients + 4);
  harness.start();
  constexpr int rounds = 5;
  std::atomic<int> failures = 0;
  std::vector<std::int32_t> balances(clients);
  std::vector<std::thread> threads;
  for (int c = 0; c < clients; ++c) {
    threads.emplace_back([&, c] {
      try {
        Player player(*harness.service);
        player.login("parallel-" + std::to_string(c));
        for (int r = 0; r < rounds; ++r) {
          if (player.questions(1, 101).body.at("success") != 1) ++failures;
          harness.clock->advance(play_seconds);  // the play lasts long enough to be paid
          if (player.complete(1, 101).body.at("Success") != 1) ++failures;  // +100
          if (player.coins(30, 2).body.at("sucess") != 1) ++failures;       // -30
        }
        balances[c] = player.balance();
      } catch (const std::exception& e) {
        ADD_FAILURE() << e.what();
        ++failures;
      }
    });
  }
  for (auto& t : threads) t.join();
  EXPECT_EQ(failures, 0);
  for (int c = 0; c < clients; ++c) EXPECT_EQ(balances[c], 100 + rounds * 70) << "client " << c;
}

// Many sessions of one account spend from one balance at once: exactly as many purchases
// succeed as the balance covers, and none is lost or doubled.
TEST(Concurrency, ParallelPurchasesOfOneAccountLoseNoUpdate) {
  TempDir dir;
  ServiceHarness harness(dir.path(), clients + 4);
  harness.start();
  constexpr int attempts = 4;
  constexpr int price = 7;  // 100 coins cover 14 purchases of 128 attempts
  std::atomic<int> bought = 0;
  std::atomic<int> errors = 0;
  std::vector<std::thread> threads;
  for (int c = 0; c < clients; ++c) {
    threads.emplace_back([&] {
      try {
        Player player(*harness.service);
        player.login("shared-device");
        for (int i = 0; i < attempts; ++i) {
          if (player.coins(price, 2).body.at("sucess") == 1) ++bought;
        }
      } catch (const std::exception& e) {
        ADD_FAILURE() << e.what();
        ++errors;
      }
    });
  }
  for (auto& t : threads) t.join();
  EXPECT_EQ(errors, 0);
  EXPECT_EQ(bought, 100 / price);
  Player player(*harness.service);
  player.login("shared-device");
  EXPECT_EQ(player.balance(), 100 % price);
}

// A client repeats a completion whose answer it lost, maybe while the first is still being
// served: copies of one completion racing each other all answer success and pay once.
TEST(Concurrency, RacingCopiesOfOneCompletionPayOnce) {
  TempDir dir;
  ServiceHarness harness(dir.path(), clients + 4);
  harness.start();
  std::vector<std::unique_ptr<Player>> sessions;  // of one account
  for (int c = 0; c < clients; ++c) {
    sessions.push_back(std::make_unique<Player>(*harness.service));
    sessions.back()->login("racing-device");
  }
  constexpr int rounds = 3;
  for (int r = 0; r < rounds; ++r) {
    ASSERT_EQ(sessions[0]->questions(1, 101).body.at("success"), 1);
    harness.clock->advance(play_seconds);
    const int balance = 200 + 100 * r;
    std::latch go(clients);
    std::atomic<int> accepted = 0;
    std::atomic<int> wrong_balance = 0;
    std::vector<std::thread> threads;
    for (int c = 0; c < clients; ++c) {
      threads.emplace_back([&, c] {
        try {
          go.arrive_and_wait();
          const Answer a = sessions[c]->complete(1, 101);
          if (a.body.at("Success") == 1) ++accepted;
          if (a.body.at("user_coin") != balance) ++wrong_balance;
        } catch (const std::exception& e) {
          ADD_FAILURE() << e.what();
        }
      });
    }
    for (auto& t : threads) t.join();
    EXPECT_EQ(accepted, clients) << "round " << r;
    EXPECT_EQ(wrong_balance, 0) << "round " << r;
  }
  EXPECT_EQ(sessions[0]->balance(), 100 + rounds * 100);
}

}  // namespace
}  // namespace bv::test
