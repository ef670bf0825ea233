#include "economy/purchased_items.h"

#include <string>

#include "ads/ads_manager.h"
#include "economy/counter_credit.h"
#include "economy/counter_panels.h"
#include "economy/economy_texts.h"
#include "economy/ledger.h"
#include "engine/log.h"
#include "engine/node.h"
#include "engine/scene.h"
#include "i18n/messages.h"
#include "service/protocol/offers.h"
#include "shell/director.h"
#include "shell/show_toast.h"

namespace bv {

namespace {

// The shop's offer of an item: the service's table, which it checks a purchase against.
std::optional<protocol::Offer> offer_of(purchaseItems item) { return protocol::offer(static_cast<std::int32_t>(item)); }

void set_text(const engine::NodeRef& ref, const std::string& text) { ref->text->text = text; }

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
  if (const auto offer = offer_of(item)) {
    set_text(coinValue, std::to_string(offer->price));
    set_text(purchaseBycoin, std::string("+").append(std::to_string(offer->for_coins)));
    set_text(purchaseByAds, std::string("+").append(std::to_string(offer->for_an_ad)));
  }
}

// The coin button is the pop-up's own, so its squash ends with the pop-up.
void PurchasedItems::PurchasedUsingCoin(const std::shared_ptr<engine::Node>& t) {
  Director::ButtonAnimation(t, [this] { Purchased(); });
}

// The purchase is the ledger's from here (economy/ledger.h): kept until the service answers, and
// the item it recorded credited with the service's balance.
void PurchasedItems::Purchased() {
  // Closed while the button squashed (the back key, or a second press that went first).
  if (!node().visible()) return;
  const auto offer = offer_of(pItems);
  if (!offer) {
    scene().log().error("PurchasedItems : no offer of item " + name_of(pItems));
    return;
  }
  if (CoinPanel::GetCoin(scene()) < offer->price) {
    ShowToast::Toast(scene())(i18n::tr(scene(), economy::kNotEnoughCoins));
    return;
  }
  Ledger::Buy(scene(), static_cast<protocol::PurchaseItem>(pItems), *offer);
  PopSelf();
}

void PurchasedItems::PurchasedUsingAds(const std::shared_ptr<engine::Node>& t) {
  const auto offer = offer_of(pItems);
  purchases_.start(scene().routines(), WatchForReward(Purchase{pItems, offer ? std::optional(offer->for_an_ad) : std::nullopt}));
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
  economy::credit_purchase(scene(), static_cast<protocol::PurchaseItem>(purchase.item), amount);
}

void PurchasedItems::Close(const std::shared_ptr<engine::Node>& t) {
  Director::ButtonAnimation(t, [this] { PopSelf(); });
}

void PurchasedItems::PopSelf() {
  if (node().visible()) Director::Pop(scene());
}

}  // namespace bv
