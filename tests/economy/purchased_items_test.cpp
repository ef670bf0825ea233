// The purchase pop-up over the play screen, as a player meets it: the offers, the coin purchase
// against a stand-in service, the rewarded videos of both simulated networks, and the presses
// and answers that come late.
#include <gtest/gtest.h>

#include <map>

#include "economy/purchased_items.h"
#include "play/play_scene.h"
#include "service/pp_manager.h"
#include "shell/show_toast.h"

namespace bv::test {
namespace {

constexpr const char* kPopUp = "UI/PurchasedPopUP";
constexpr const char* kNotEnough = "You don't have enough Coin.";

std::string accepted(int user_coin) {
  return R"({"sucess":1,"message":"coins updated","user_coin":)" + std::to_string(user_coin) + "}";
}

// Rewarded videos that load at once and last a second; each case says which network has one.
nlohmann::json rewarded(double google_fill, double orvane_fill) {
  return {
      {"ads.sim.google.rewarded.fill", google_fill},
      {"ads.sim.orvane.rewarded.fill", orvane_fill},
      {"ads.sim.google.rewarded.load_latency_s", 0.0},
      {"ads.sim.orvane.rewarded.load_latency_s", 0.0},
      {"ads.sim.google.rewarded.length_s", 1.0},
      {"ads.sim.orvane.rewarded.length_s", 1.0},
      {"ads.sim.google.rewarded.close_delay_s", 0.2},
      {"ads.sim.orvane.rewarded.close_delay_s", 0.2},
  };
}

// The play screen of a text level, with the pop-up's toasts recorded.
struct ShopScene : PlayScene {
  std::vector<std::string> toasts;
  engine::Connection toast;

  using Counters = std::map<std::string, int>;

  // `counters` are stored before the play screen shows them.
  explicit ShopScene(const ListService& service, const Counters& counters = {}, const nlohmann::json& changes = rewarded(0, 0))
      : PlayScene(service, changes) {
    for (const auto& [key, value] : counters) set_counter(key.c_str(), value);
    open(kTextLevel, questions(service, 3));
    settle_ads();
    toast = ShowToast::Toast(scene).attach([this](const std::string& text) { toasts.push_back(text); });
  }

  engine::Node& popup() { return node(kPopUp); }
  engine::Node& part(const std::string& path) { return node(std::string(kPopUp) + "/panel/" + path); }
  std::string label(const std::string& path) { return part(path).text->text; }
  // The pictures shown, of bomb, life and pass.
  std::vector<std::string> pictures() {
    std::vector<std::string> out;
    for (const char* name : {"bomb", "life", "pass"})
      if (part(std::string("item/") + name).active()) out.push_back(name);
    return out;
  }
  // Opens the pop-up as the quiz modes do and lets the panel grow in.
  void offer(purchaseItems item) {
    PurchasedItems::Open(scene)(item);
    wait(0.6);
  }
  void press(const std::string& path) { tap(part(path)); }
  // Runs frames until the coin update has been answered.
  bool answered(int n = 1) {
    return run_until([&] {
      const std::lock_guard lock(lines_mutex);
      return std::count_if(lines.begin(), lines.end(), [](const std::string& l) {
               return l.starts_with("Web answer : ") && l.find("coin_update") != std::string::npos;
             }) >= n;
    });
  }
  std::string coin_label() { return node("UI/playArea/header/coins/label").text->text; }
};

TEST(PurchasedItems, EachOfferShowsItsPictureAloneWithItsPriceAndAmountsAndClosingHidesIt) {
  struct Case {
    purchaseItems item;
    const char* picture;
    const char* price;
    const char* for_coins;
    const char* for_ad;
  };
  // Each opening follows the closing of the one before.
  const Case cases[] = {{purchaseItems::BOMB, "bomb", "300", "+5", "+20"},
                        {purchaseItems::PASS, "pass", "500", "+2", "+5"},
                        {purchaseItems::LIFE, "life", "600", "+2", "+6"}};
  ListService service;
  ShopScene f(service);
  EXPECT_FALSE(f.popup().active()) << "hidden until it is opened";
  for (const Case& c : cases) {
    f.offer(c.item);
    EXPECT_TRUE(f.popup().active()) << c.picture;
    EXPECT_EQ(f.pictures(), std::vector<std::string>{c.picture});
    EXPECT_EQ(f.label("offers/coins/button/price"), c.price) << c.picture;
    EXPECT_EQ(f.label("offers/coins/amount"), c.for_coins) << c.picture;
    EXPECT_EQ(f.label("offers/video/amount"), c.for_ad) << c.picture;
    EXPECT_EQ(f.lines_among({name_of(c.item)}).size(), 1u) << "the item is logged";
    f.press("closeButton");
    f.wait(0.3);
    EXPECT_FALSE(f.popup().active()) << c.picture;
    EXPECT_TRUE(f.pictures().empty()) << c.picture;
    EXPECT_TRUE(f.node("UI/playArea").active()) << c.picture << ": back on the play screen";
  }
  EXPECT_EQ(f.label("offers/coins/button/price"), "600") << "the labels keep the last offer";
  EXPECT_EQ(service.count("coin_update"), 0);
}

// An answer that does not decode, or none, leaves the purchase in the outbox to be sent again;
// a refusal takes it out and gives nothing.
TEST(PurchasedItems, ALifeForCoinsIsSentOnlyWithEnoughCoinsAndOnlyAnAcceptedAnswerPaysIt) {
  struct Case {
    const char* name;
    int coins;
    const char* answer;
    bool sent;
    int lives_after;
    int coins_after;
    bool kept;  // still in the outbox after the first answer
    std::vector<std::string> toasts;
  };
  const std::string ok = accepted(777);
  const std::string refused_toast = "The purchase did not go through: no coins were taken.";
  const Case cases[] = {
      {"exactly the price, accepted", 600, ok.c_str(), true, 5, 777, false, {}},
      {"one coin short", 599, ok.c_str(), false, 3, 599, false, {kNotEnough}},
      {"refused", 600, R"({"sucess":0,"message":"not enough coins","user_coin":40})", true, 3, 600, false, {refused_toast}},
      {"success 2 is no success", 600, R"({"sucess":2,"message":"?","user_coin":40})", true, 3, 600, false, {refused_toast}},
      {"not JSON", 600, "<html>502</html>", true, 3, 600, true, {}},
      {"a field of the wrong type", 600, R"({"sucess":"yes","user_coin":40})", true, 3, 600, true, {}},
      {"nothing", 600, "", true, 3, 600, true, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ListService service;
    service.answer("coin_update", {c.answer});
    ShopScene f(service, {{"COIN", c.coins}, {"LIFE", 3}});
    f.offer(purchaseItems::LIFE);
    f.press("offers/coins/button");
    f.wait(0.3);
    if (!c.sent) {
      EXPECT_EQ(f.toasts, c.toasts);
      EXPECT_TRUE(f.popup().active()) << "the pop-up stays";
      f.run_for(std::chrono::milliseconds(100));
      EXPECT_EQ(service.count("coin_update"), 0);
    } else {
      EXPECT_TRUE(f.toasts.empty());
      EXPECT_FALSE(f.popup().active()) << "closed at once, before the answer";
      ASSERT_TRUE(f.answered());
      f.frames(1);
      EXPECT_EQ(f.toasts, c.toasts);
      const auto received = service.received();
      const std::string form = received.back().form.substr(received.back().form.find("&coin="));
      EXPECT_TRUE(form.starts_with("&coin=600&type=2&purchase_id=p-")) << form;
      EXPECT_TRUE(form.ends_with("&item=2")) << form;
      EXPECT_EQ(PPManager::Store(f.scene)->has_key("Outbox"), c.kept);
    }
    EXPECT_EQ(LifePanel::GetLife(f.scene), c.lives_after);
    EXPECT_EQ(CoinPanel::GetCoin(f.scene), c.coins_after) << "the service's balance, never the price taken locally";
    EXPECT_EQ(f.coin_label(), std::to_string(c.coins_after)) << "the screen shows it";
    EXPECT_EQ(f.node("UI/playArea/lives/label").text->text, std::to_string(c.lives_after));
    EXPECT_TRUE(f.node("UI/playArea").active());
  }
}

// What was bought is fixed when the coins are spent: an answer that comes after the pop-up was
// reopened for another item credits the item and the amount of the purchase, not of the new offer.
TEST(PurchasedItems, ACoinPurchaseAnsweredAfterThePopUpWasReopenedCreditsWhatWasBought) {
  ListService service;
  service.answer("coin_update", {accepted(100)});
  ShopScene f(service, {{"COIN", 700}, {"LIFE", 3}, {"BOMB", 1}});
  f.offer(purchaseItems::LIFE);
  f.press("offers/coins/button");
  ASSERT_TRUE(f.run_until([&] { return !f.popup().active(); }));
  // Between frames: the answer can come at the next frame at the earliest.
  PurchasedItems::Open(f.scene)(purchaseItems::BOMB);
  ASSERT_TRUE(f.answered());
  f.frames(1);
  EXPECT_EQ(LifePanel::GetLife(f.scene), 5) << "the lives bought, +2";
  EXPECT_EQ(BombPanel::GetBomb(f.scene), 1) << "no bombs were bought";
  EXPECT_EQ(CoinPanel::GetCoin(f.scene), 100);
  EXPECT_TRUE(f.popup().active()) << "the answer does not close the new offer";
  EXPECT_EQ(f.pictures(), std::vector<std::string>{"bomb"});
}

// The service took the coins, so the item is given even when its counter is no longer on screen.
TEST(PurchasedItems, ACoinPurchaseAnsweredAfterThePlayScreenWasLeftStillGivesTheItem) {
  ListService service;
  service.answer("coin_update", {accepted(50)});
  ShopScene f(service, {{"COIN", 650}, {"LIFE", 0}});
  f.offer(purchaseItems::LIFE);
  f.press("offers/coins/button");
  ASSERT_TRUE(f.run_until([&] { return !f.popup().active(); }));
  Director::Pop(f.scene);  // the back key, before the answer has come
  ASSERT_FALSE(f.node("UI/playArea").active());
  ASSERT_TRUE(f.answered());
  f.frames(1);
  EXPECT_EQ(LifePanel::GetLife(f.scene), 2);
  EXPECT_EQ(CoinPanel::GetCoin(f.scene), 50);
  EXPECT_EQ(f.node("UI/subLevel/header/coins/label").text->text, "50") << "the list's counter shows the new balance";
}

struct AdCase {
  const char* name;
  double google_fill;
  double orvane_fill;
  const char* finish;  // how the player ends the video: "watch", "skip" or "close early"
  int bombs_after;
  bool open_after;
  std::vector<std::string> lines;
};

TEST(PurchasedItems, ARewardedVideoPaysItsAmountOnlyWhenWatchedToItsRewardAndFallsBackToTheSecondNetwork) {
  const std::vector<std::string> logged = {"GOOGLE Rewarded Ads Error", "GOOGLE Rewarded Ads Done", "ORVANE Rewarded Ads Done"};
  const AdCase cases[] = {
      {"Google pays", 1, 1, "watch", 21, false, {"GOOGLE Rewarded Ads Done"}},
      {"Google empty, the second network finishes", 0, 1, "watch", 21, false,
       {"GOOGLE Rewarded Ads Error", "ORVANE Rewarded Ads Done"}},
      {"Google empty, the second network skipped", 0, 1, "skip", 1, true, {"GOOGLE Rewarded Ads Error"}},
      {"both empty", 0, 0, "none", 1, true, {"GOOGLE Rewarded Ads Error"}},
      {"Google closed before the reward", 1, 1, "close early", 1, true, {}},
  };
  for (const AdCase& c : cases) {
    SCOPED_TRACE(c.name);
    ListService service;
    ShopScene f(service, {{"BOMB", 1}, {"COIN", 5000}}, rewarded(c.google_fill, c.orvane_fill));
    f.run_for(std::chrono::milliseconds(100));  // the first loads
    f.offer(purchaseItems::BOMB);
    f.press("offers/video/button");
    engine::Node& card = f.node("Ads/adCard");
    if (std::string(c.finish) != "none") {
      ASSERT_TRUE(f.run_until([&] { return card.active(); }));
      const std::string finish = c.finish;
      if (finish == "watch") {
        f.wait(1.2);                                // past the reward
        f.run_for(std::chrono::milliseconds(100));  // Google's reward crosses a thread
        f.tap(f.node("Ads/adCard/panel/closeButton"));
      } else if (finish == "skip") {
        f.tap(f.node("Ads/adCard/panel/skipButton"));
      } else {
        f.wait(0.4);
        f.tap(f.node("Ads/adCard/panel/closeButton"));
      }
      f.run_until([&] { return !card.active(); });
    }
    f.run_for(std::chrono::milliseconds(300));
    f.wait(3.5);  // past any overlay and any reward that could still come
    EXPECT_EQ(BombPanel::GetBomb(f.scene), c.bombs_after);
    EXPECT_EQ(f.popup().active(), c.open_after);
    EXPECT_EQ(f.lines_among(logged), c.lines);
    EXPECT_EQ(CoinPanel::GetCoin(f.scene), 5000) << "videos never touch coins";
    EXPECT_EQ(service.count("coin_update"), 0) << "nor ask the service";
    EXPECT_TRUE(f.node("UI/playArea").active());
  }
}

// A press or an outcome that comes after the pop-up has closed never closes the play screen.
TEST(PurchasedItems, LatePressesAndOutcomesNeverCloseTheScreenBeneath) {
  struct Case {
    const char* name;
    std::function<void(ShopScene&)> act;
    int coin_updates;
    int bombs_after;
  };
  const Case cases[] = {
      {"close pressed twice", [](ShopScene& f) {
         f.press("closeButton");
         f.press("closeButton");
       }, 0, 1},
      {"coins pressed twice", [](ShopScene& f) {
         f.press("offers/coins/button");
         f.press("offers/coins/button");
       }, 1, 6},
      {"the back key while the coin button squashes", [](ShopScene& f) {
         f.press("offers/coins/button");
         f.back_key();
       }, 0, 1},
      {"the back key while the video plays", [](ShopScene& f) {
         f.press("offers/video/button");
         f.back_key();
         engine::Node& card = f.node("Ads/adCard");
         ASSERT_TRUE(f.run_until([&] { return card.active(); }));
         ASSERT_TRUE(f.run_until([&] { return BombPanel::GetBomb(f.scene) > 1; }, std::chrono::milliseconds(8000)));
         f.wait(0.3);
         f.tap(f.node("Ads/adCard/panel/closeButton"));
       }, 0, 21},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ListService service;
    service.answer("coin_update", {accepted(200)});
    ShopScene f(service, {{"COIN", 500}, {"BOMB", 1}}, rewarded(1, 1));
    f.offer(purchaseItems::BOMB);
    c.act(f);
    f.run_for(std::chrono::milliseconds(300));
    f.wait(3.5);
    EXPECT_FALSE(f.popup().active());
    EXPECT_TRUE(f.node("UI/playArea").active());
    EXPECT_EQ(service.count("coin_update"), c.coin_updates);
    EXPECT_EQ(BombPanel::GetBomb(f.scene), c.bombs_after);
  }
}

TEST(PurchasedItems, TheLifePanelsPlusOpensTheOfferOfLives) {
  ListService service;
  ShopScene f(service);
  f.tap(f.node("UI/playArea/lives/plusButton"));
  f.wait(0.8);
  EXPECT_TRUE(f.popup().active());
  EXPECT_EQ(f.pictures(), std::vector<std::string>{"life"});
  EXPECT_EQ(f.label("offers/coins/button/price"), "600");
  f.back_key();
  EXPECT_FALSE(f.popup().active());
  EXPECT_TRUE(f.node("UI/playArea").active());
}

}  // namespace
}  // namespace bv::test
