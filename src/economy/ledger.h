#pragma once
// The device's side of the service's ledger. Every purchase and every prize claim goes into the
// outbox (service/outbox.h) first, is sent until the service answers (again after a restart),
// and is credited from that answer exactly once: the item the service recorded, the prize it
// paid, and the coins shown become the service's balance. At start it offers the prizes the
// service still owes in the collection pop-up.
//
// A controller of the always-shown "Managers" node, so its requests outlive every screen.
#include <cstdint>
#include <optional>
#include <set>
#include <string>

#include "engine/connection.h"
#include "engine/controller.h"
#include "engine/routine.h"
#include "service/calls.h"
#include "service/outbox.h"
#include "service/protocol/coin_records.h"
#include "service/protocol/offers.h"
#include "service/protocol/prize_claim_records.h"
#include "session/won_prize.h"

namespace bv {

class Ledger : public engine::Controller {
 public:
  static Ledger* Instance(engine::Scene& scene);

  // A purchase of `item` for coins at the offer's price.
  static void Buy(engine::Scene& scene, protocol::PurchaseItem item, const protocol::Offer& offer);
  // The claim of a prize the collection pop-up showed.
  static void Claim(engine::Scene& scene, const WonPrize& prize);
  // Once the player is logged in (the session's LoggedIn hook): sends what the outbox still
  // holds, and once the loading screen is done asks the service for the prizes it owes and
  // offers each (one whose claim is in the outbox is on its way already).
  void Start();
  // The newest prize owed from the wheel `source` ("daily", "vip") whose claim is not on its
  // way: for a wheel whose own answer was lost.
  static engine::Task<std::optional<protocol::OwedPrize>> OwedFrom(engine::Scene& scene, std::string source);

  void on_create() override;

 private:
  [[nodiscard]] std::optional<Outbox> outbox();
  void keep_and_send(const PendingOperation& op);
  void send(const PendingOperation& op);
  engine::Routine Send(PendingOperation op);
  engine::Routine OfferOwed();
  void settle_purchase(const PendingOperation& op, const protocol::UpdateCoinWrapper& answer);
  void settle_claim(const PendingOperation& op, const protocol::ClaimPrizeWrapper& answer);
  // A prize of a service that names no award: credited as the first protocol did.
  void claim_unnamed(const WonPrize& prize);

  std::set<std::string> sending_;  // keys of the operations whose sending runs
  Calls calls_;
  engine::Connection registration_;
  engine::Connection logged_in_;
};

}  // namespace bv
