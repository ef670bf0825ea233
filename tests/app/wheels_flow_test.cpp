// The prize wheels as a player meets them: the headless game on its built-in service and the
// bundled pack, in real time (the spins send their requests seconds apart, as in play). The
// daily wheel opens on the main level list of a fresh installation, spins and pays its coins
// into the counter and the service's account once; the VIP wheel pays, and the countdown that
// follows is the service's. The service's draws are fixed by making the account beforehand
// with the service's own code on the installation's data folder.
#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "game_process.h"
#include "server/service_harness.h"

namespace bv::test {
namespace {

namespace fs = std::filesystem;
using protocol::Endpoint;

constexpr const char* kDevice = "0123456789abcdef0123456789abcdef";
constexpr int kDailyCount = 2;  // 150 coins
constexpr int kVipCount = 6;    // 2000 coins
constexpr int kCooldown = 3725;

// The account of the installation's device with today's daily prize and its VIP prize drawn.
void make_account(const fs::path& data) {
  std::ofstream(data / "device_id") << kDevice;
  ServiceHarness harness(data / "service");
  harness.clock->set(std::time(nullptr));
  harness.random->push(kVipCount);
  harness.random->push(kDailyCount);
  harness.start();
  Player player(*harness.service);
  player.login(kDevice);
  ASSERT_EQ(player.call(Endpoint::CheckDailyReward).body.at("reward_count"), kDailyCount);
}

std::string spin_script() {
  return "until UI/mainScreen shown 15\n"
         "log coins\npref COIN\n"
         "advance 3\n"
         "tap UI/mainScreen/playbtn\n"
         "until UI/mainLevel shown 5\n"
         "until UI/DailySpin shown 5\n"
         "advance 0.6\n"
         "tap UI/DailySpin/spinButton\n"
         "until UI/CollectPopUP shown 5\n"
         "advance 0.6\n"
         "expect-text UI/CollectPopUP/panel/prizes/coin/badge/amount 150\n"
         "tap UI/CollectPopUP/panel/claim\n"
         "until UI/DailySpin hidden 5\n"
         "expect-hidden UI/CollectPopUP\n"
         // The coins change with the claim's answer, which a loaded machine may bring later.
         "until-text UI/mainLevel/header/coins/label 250\n"
         "log coins\npref COIN\n"
         "log counter\ntext UI/mainLevel/header/coins/label\n"
         "tap UI/mainLevel/header/vipButton\n"
         "until UI/VipSpin shown 5\n"
         "advance 0.7\n"
         "tap UI/VipSpin/panel/spinButton\n"
         "until UI/CollectPopUP shown 5\n"
         "advance 0.6\n"
         "expect-text UI/CollectPopUP/panel/prizes/coin/badge/amount 2000\n"
         "tap UI/CollectPopUP/panel/claim\n"
         "until UI/VipSpin hidden 5\n"
         "until-text UI/mainLevel/header/coins/label 2250\n"
         "log coins\npref COIN\n"
         "tap UI/mainLevel/header/vipButton\n"
         "until UI/VipSpin shown 5\n"
         "until UI/VipSpin/panel/timerText shown 5\n"
         "advance 1\n"
         "log timer\ndump UI/VipSpin/panel\n";
}

std::string again_script() {
  return "until UI/mainScreen shown 15\n"
         "log coins\npref COIN\n"
         "advance 3\n"
         "tap UI/mainScreen/playbtn\n"
         "until UI/mainLevel shown 5\n"
         "advance 2\n"
         "expect-hidden UI/DailySpin\n";
}

// "h : m : s" in seconds.
int seconds_of(const std::string& text) {
  int h = 0, m = 0, s = 0;
  char colon1 = 0, colon2 = 0;
  std::istringstream in(text);
  in >> h >> colon1 >> m >> colon2 >> s;
  return in && colon1 == ':' && colon2 == ':' ? h * 3600 + m * 60 + s : -1;
}

nlohmann::json child(const nlohmann::json& node, const std::string& name) {
  for (const auto& c : node.at("children"))
    if (c.at("name") == name) return c;
  return {};
}

TEST(WheelsFlow, BothWheelsPayTheServicesPrizesOnceAndTheNextCountdownIsTheServices) {
  const auto dir = fresh_folder("wheels-flow");
  make_account(dir);
  ::setenv("BRAINVALE_SERVICE_VIP_COOLDOWN_S", std::to_string(kCooldown).c_str(), 1);
  const GameRun run = run_game(dir, spin_script(), {"--realtime"});
  ::unsetenv("BRAINVALE_SERVICE_VIP_COOLDOWN_S");
  ASSERT_EQ(run.exit_code, 0) << run.err << run.out;

  EXPECT_EQ(lines_after(run.out, "coins"), (std::vector<std::string>{"100", "250", "2250"})) << "counted once each";
  EXPECT_EQ(lines_after(run.out, "counter"), (std::vector<std::string>{"250"}));
  const auto dumped = lines_after(run.out, "timer");
  ASSERT_EQ(dumped.size(), 1u);
  const nlohmann::json panel = nlohmann::json::parse(dumped[0]);
  const int left = seconds_of(child(panel, "timerText").at("text").get<std::string>());
  EXPECT_GT(left, kCooldown - 15) << "the service's cool-down, counting down";
  EXPECT_LT(left, kCooldown);
  EXPECT_FALSE(child(panel, "spinButton").at("interactable").get<bool>());

  // The service's account holds both prizes once, and the day's spin is spent.
  {
    ServiceHarness harness(dir / "service");
    harness.clock->set(std::time(nullptr));
    harness.start();
    Player player(*harness.service);
    player.login(kDevice);
    EXPECT_EQ(player.balance(), 2250);
    EXPECT_EQ(player.coins(150, 1).body.at("sucess"), 0) << "the daily prize was paid once";
    EXPECT_EQ(player.coins(2000, 1).body.at("sucess"), 0) << "the VIP prize was paid once";
    EXPECT_EQ(player.call(Endpoint::CheckDailyReward).body.at("success"), 0);
    EXPECT_EQ(player.call(Endpoint::DailyCheckIn).body.at("error"), true) << "a second spin today is refused";
    EXPECT_EQ(player.balance(), 2250);
  }

  // A new start the same day: the coins are the service's, and the daily wheel stays shut.
  const GameRun again = run_game(dir, again_script());
  ASSERT_EQ(again.exit_code, 0) << again.err << again.out;
  EXPECT_EQ(lines_after(again.out, "coins"), (std::vector<std::string>{"2250"}));
  fs::remove_all(dir);
}

}  // namespace
}  // namespace bv::test
