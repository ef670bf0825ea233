// A life bought with coins as a player buys it: the headless game on its built-in service, from
// a fresh data folder, through the level lists to the play screen, the life "+" and the coin
// button. The service takes the offer's price, the game shows the service's balance, and a
// second start finds that balance in the service's account.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "game_process.h"

namespace bv::test {
namespace {

constexpr int kStartingCoins = 1000;
constexpr int kLifePrice = 600;

std::string buy_a_life_script() {
  return "until UI/mainScreen shown 15\n"
         "set-pref LIFE 3\n"
         "log coins\npref COIN\n" +
         close_daily_spin_on_first_list() +
         "until UI/mainLevel/listView/listCategory/categoryPrefab shown 5\nframes 25\n"
         "tap UI/mainLevel/listView/listCategory/categoryPrefab\n"
         "until Ads/adCard shown 5\nadvance 1.2\ntap Ads/adCard/panel/closeButton\n"
         "until UI/subLevel shown 5\n"
         "until UI/subLevel/listView/listCategory/categoryPrefab/play shown 5\n"
         "until Ads/adLoaded hidden 5\n"
         "tap UI/subLevel/listView/listCategory/categoryPrefab/play\n"
         "until UI/playArea shown 5\n"
         "tap UI/playArea/lives/plusButton\n"
         "until UI/PurchasedPopUP shown 5\nadvance 0.6\n"
         "expect-text UI/PurchasedPopUP/panel/offers/coins/button/price 600\n"
         "tap UI/PurchasedPopUP/panel/offers/coins/button\n"
         "until UI/PurchasedPopUP hidden 5\n"
         "until-text UI/playArea/lives/label 5\n"
         "frames 2\n"
         "log coins\npref COIN\n"
         "log shown\ntext UI/playArea/header/coins/label\n"
         "log lives\npref LIFE\n";
}

TEST(ShopFlow, ALifeBoughtWithCoinsCostsTheServiceTheOffersPriceAndTheGameShowsTheServicesBalance) {
  const auto dir = fresh_folder("shop-flow");
  const auto settings = dir / "settings.json";
  std::ofstream(settings) << R"({"service.starting_coins": )" << kStartingCoins << "}";
  const std::vector<std::string> args = {"--settings", settings.string()};

  const GameRun run = run_game(dir, buy_a_life_script(), args);
  ASSERT_EQ(run.exit_code, 0) << run.err;
  const auto coins = lines_after(run.out, "coins");
  ASSERT_EQ(coins.size(), 2u) << run.out;
  EXPECT_EQ(coins[0], std::to_string(kStartingCoins)) << "the login's balance";
  EXPECT_EQ(coins[1], std::to_string(kStartingCoins - kLifePrice));
  EXPECT_EQ(lines_after(run.out, "shown"), std::vector<std::string>{coins[1]});
  EXPECT_EQ(lines_after(run.out, "lives"), std::vector<std::string>{"5"});
  EXPECT_NE(run.log.find("LIFE"), std::string::npos);

  // The service's own word on the balance: the login of a second start.
  const GameRun again = run_game(dir, "until UI/mainScreen shown 15\nlog coins\npref COIN\n", args);
  ASSERT_EQ(again.exit_code, 0) << again.err;
  EXPECT_EQ(lines_after(again.out, "coins"), std::vector<std::string>{std::to_string(kStartingCoins - kLifePrice)});
}

}  // namespace
}  // namespace bv::test
