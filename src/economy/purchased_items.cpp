#include "economy/purchased_items.h"

#include <charconv>
#include <string_view>

#include "ads/ads_manager.h"
#include "economy/counter_panels.h"
#include "engine/log.h"
#include "engine/node.h"
#include "engine/scene.h"
#include "i18n/messages.h"
#include "service/protocol/codec.h"
#include "service/protocol/coin_records.h"
#include "service/web.h"
#include "shell/director.h"
#include "shell/show_toast.h"

namespace bv {

namespace {

using protocol::UpdateCategory;

struct Offer {
  const char* price;
  const char* for_coins;
  const char* for_ad;
};

// Bombs, lives and passes, in item order.
constexpr Offer kOffers[] = {{"300", "+5", "+20"}, {"600", "+2", "+6"}, {"500", "+2", "+5"}};

constexpr const char* kNotEnough = "You don't have enough Coin.";

const Offer* offer_of(purchaseItems item) {
  const auto i = static_cast<int>(item);
  return i >= 1 && i <= 3 ? &kOffers[i - 1] : nullptr;
}

void set_text(const engine::NodeRef& ref, const char* text) { ref->text->text = text; }

// A label's whole text as a decimal integer, after an optional "+"; none when it is not one.
std::optional<std::int32_t> number_in(const engine::NodeRef& ref) {
  std::string_view s = ref->text->text;
  if (s.starts_with('+')) s.remove_prefix(1);
  std::int32_t value = 0;
  const auto [end, error] = std::from_chars(s.data(), s.data() + s.size(), value);
  if (error != std::errc{} || end != s.data() + s.size() || s.empty()) return std::nullopt;
  return value;
}

void set_shown(const engine::NodeRef& ref, bool shown) { ref->set_active(shown); }

}  // namespace

void PurchasedItems::bind(engine::Fields& fields) {
  fields.refs("purchaseObject", purchaseObject);
  fields.ref("coinValue", coinValue, engine::Has::text);
  fields.ref("purchaseBycoin", purchaseBycoin, engine::Has::text);
  fields.ref("purchaseByAds", purchaseByAds, engine::Has::text);
  fields.ref("coinButton", coinButton_, engine::Has::button);
  fields.ref("adsButton", adsButton_, engine::Has::button);
  fields.ref("closeButton", closeButton_, engine::Has::button);
}

void PurchasedItems::on_create() {
  open_ = Open(scene()).attach([this](purchaseItems item) { OpenPopUp(item); });
  using Press = void (PurchasedItems::*)(const std::shared_ptr<engine::Node>&);
  const auto wire = [this](const engine::NodeRef& ref, Press press) {
    clicks_ += ref->button->on_click.attach([this, ref, press] { (this->*press)(ref.lock()); });
  };
  wire(coinButton_, &PurchasedItems::PurchasedUsingCoin);
  wire(adsButton_, &PurchasedItems::PurchasedUsingAds);
  wire(closeButton_, &PurchasedItems::Close);
  node().hide();
}

// The next opening shows only its own picture.
void PurchasedItems::on_hide() {
  for (const auto& picture : purchaseObject) set_shown(picture, false);
}

void PurchasedItems::OpenPopUp(purchaseItems item) {
  scene().log().debug(name_of(item));
  pItems = item;
  Director::OpenPopUpAnimation(node().child(0) ? node().child(0)->shared_from_this() : nullptr);
  // Opened again while shown (no caller does): one step on the stack, one picture.
  if (!node().visible()) Director::Push(scene(), {}, node().weak_from_this(), false);
  const auto index = static_cast<std::size_t>(static_cast<int>(item) - 1);
  for (std::size_t i = 0; i < purchaseObject.size(); ++i) set_shown(purchaseObject[i], i == index);
  if (const Offer* offer = offer_of(item)) {
    set_text(coinValue, offer->price);
    set_text(purchaseBycoin, offer->for_coins);
    set_text(purchaseByAds, offer->for_ad);
  }
}

// The coin button is the pop-up's own, so its squash ends with the pop-up.
void PurchasedItems::PurchasedUsingCoin(const std::shared_ptr<engine::Node>& t) {
  Director::ButtonAnimation(t, [this] { Purchased(); });
}

void PurchasedItems::Purchased() {
  // Closed while the button squashed (the back key, or a second press that went first).
  if (!node().visible()) return;
  const std::optional<std::int32_t> price = number_in(coinValue);
  if (!price) {
    scene().log().error("PurchasedItems : no price on the offer");
    return;
  }
  if (CoinPanel::GetCoin(scene()) < *price) {
    ShowToast::Toast(scene())(i18n::tr(scene(), kNotEnough));
    return;
  }
  purchases_.start(scene().routines(), BuyWithCoins(*price, Purchase{pItems, number_in(purchaseBycoin)}));
  PopSelf();
}

engine::Routine PurchasedItems::BuyWithCoins(std::int32_t price, Purchase bought) {
  CoinAnswer(bought, co_await Web::Ask(scene(), &Web::Call_CoinUpdate, price, UpdateCategory::MINUS));
}

// The service has the last word: nothing is given unless it took the coins, and the balance
// becomes the service's.
void PurchasedItems::CoinAnswer(const Purchase& bought, const std::string& text) {
  std::optional<protocol::UpdateCoinWrapper> answer;
  try {
    answer = protocol::decode<protocol::UpdateCoinWrapper>(text);
  } catch (const protocol::DecodeError& e) {
    scene().log().error(std::string("PurchasedItems : ") + e.what());
    return;
  }
  if (!answer || answer->sucess != 1) return;
  Credit(bought);
  CoinPanel::update_or_store(scene(), answer->user_coin, UpdateCategory::NONE);
}

void PurchasedItems::PurchasedUsingAds(const std::shared_ptr<engine::Node>& t) {
  purchases_.start(scene().routines(), WatchForReward(Purchase{pItems, number_in(purchaseByAds)}));
  Director::ButtonAnimation(t);
}

// Google first, the second network when Google has none; only a video watched to its reward pays.
engine::Routine PurchasedItems::WatchForReward(Purchase offered) {
  AdsManager* ads = AdsManager::ForAnAd(scene());
  if (ads == nullptr) co_return;
  const AdOutcome ad = co_await ads->rewarded_or_second("GOOGLE Rewarded Ads Error");
  if (ad.status != AdStatus::DONE) co_return;
  AdDone(ad.network == AdsEnum::GOOGLE ? "GOOGLE Rewarded Ads Done" : "ORVANE Rewarded Ads Done", offered);
}

void PurchasedItems::AdDone(const char* line, const Purchase& earned) {
  scene().log().debug(line);
  Credit(earned);
  PopSelf();
}

void PurchasedItems::Credit(const Purchase& purchase) {
  if (!purchase.amount) {
    scene().log().error("PurchasedItems : no amount on the offer");
    return;
  }
  const std::int32_t amount = *purchase.amount;
  switch (purchase.item) {
    case purchaseItems::BOMB: BombPanel::update_or_store(scene(), amount, UpdateCategory::PLUS); break;
    case purchaseItems::LIFE: LifePanel::update_or_store(scene(), amount, UpdateCategory::PLUS); break;
    case purchaseItems::PASS: PassPanel::update_or_store(scene(), amount, UpdateCategory::PLUS); break;
  }
}

void PurchasedItems::Close(const std::shared_ptr<engine::Node>& t) {
  Director::ButtonAnimation(t, [this] { PopSelf(); });
}

void PurchasedItems::PopSelf() {
  if (node().visible()) Director::Pop(scene());
}

}  // namespace bv
