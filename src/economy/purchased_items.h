#pragma once
// The purchase pop-up: more bombs, lives or passes, paid with coins (the service has the last
// word on the balance) or earned with a rewarded video (Google first, then the second network).
// Whoever runs out of an item opens it through `PurchasedItems::Open()`.
//
// The three labels show the shop's offer (protocol/offers.h). A coin purchase belongs to the
// ledger (economy/ledger.h) once it is paid for: kept until the service answers, also across a
// restart, and credited with what the service recorded. A video's reward is a routine kept by
// the pop-up, so it outlives the pop-up's showing but not the pop-up.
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
#include "engine/routine.h"
#include "engine/scheduler.h"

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
  // What a purchase gives, fixed when it is paid for (the amount is absent when the offer's
  // label holds no number).
  struct Purchase {
    purchaseItems item;
    std::optional<std::int32_t> amount;
  };
  engine::Routine WatchForReward(Purchase offered);
  void AdDone(const char* line, const Purchase& earned);
  void Credit(const Purchase& purchase);
  // Goes back a step only while this pop-up is the one shown, so a late outcome or a second
  // press never closes the screen beneath it.
  void PopSelf();

  purchaseItems pItems = purchaseItems::BOMB;
  engine::NodeRef coinButton_;
  engine::NodeRef adsButton_;
  engine::NodeRef closeButton_;
  engine::Flows purchases_;
  engine::Connection open_;
  engine::Connections clicks_;
};

}  // namespace bv
