#pragma once
// The purchase pop-up: more bombs, lives or passes, paid with coins (the service has the last
// word on the balance) or earned with a rewarded video (Google first, then the second network).
// Whoever runs out of an item opens it through `PurchasedItems::Open()`.
//
// The three labels hold the offer: the purchase steps read the price and the amounts back from
// them, and read `pItems`, when they run, not when the button was pressed. So a coin purchase
// answered after the pop-up was reopened for another item credits the item offered then.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "ads/ads_enums.h"
#include "economy/purchase_items.h"
#include "engine/connection.h"
#include "engine/controller.h"
#include "engine/fields.h"
#include "service/calls.h"

namespace bv {

class PurchasedItems : public engine::Controller {
 public:
  using purchaseItems = bv::purchaseItems;

  static engine::Hook<purchaseItems>& Open(engine::Scene& scene) { return PurchasedItemsHooks::Open(scene); }

  // One picture per item, in item order (entry item - 1), set in the scene.
  std::vector<engine::NodeRef> purchaseObject;
  engine::NodeRef coinValue;       // the price in coins: "600"
  engine::NodeRef purchaseBycoin;  // what the coins buy: "+2"
  engine::NodeRef purchaseByAds;   // what a rewarded video earns: "+6"

  void bind(engine::Fields& fields) override;
  void on_create() override;
  void on_hide() override;

  void OpenPopUp(purchaseItems item);
  void PurchasedUsingCoin(const std::shared_ptr<engine::Node>& t);
  void PurchasedUsingAds(const std::shared_ptr<engine::Node>& t);
  void Close(const std::shared_ptr<engine::Node>& t);
  // The coin purchase, once the coin button's animation has ended.
  void Purchased();

 private:
  void CoinAnswer(const std::string& text);
  void GoogleOutcome(AdStatus status);
  void OrvaneOutcome(AdStatus status);
  void AdDone(const char* line);
  // Adds `amount` of the offered item.
  void Credit(std::optional<std::int32_t> amount);
  // Goes back a step only while this pop-up is the one shown, so a late outcome or a second
  // press never closes the screen beneath it.
  void PopSelf();
  // Runs `fn` with this pop-up, unless it has been destroyed since.
  std::function<void()> guarded(void (PurchasedItems::*fn)());
  std::function<void(AdStatus)> guarded(void (PurchasedItems::*fn)(AdStatus));

  purchaseItems pItems = purchaseItems::BOMB;
  engine::NodeRef coinButton_;
  engine::NodeRef adsButton_;
  engine::NodeRef closeButton_;
  Calls calls_;
  std::shared_ptr<int> alive_ = std::make_shared<int>(0);
  engine::Connection open_;
  engine::Connections clicks_;
};

}  // namespace bv
