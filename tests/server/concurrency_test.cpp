#include <gtest/gtest.h>

#include <atomic>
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

}  // namespace
}  // namespace bv::test
