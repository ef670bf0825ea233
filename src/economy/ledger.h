#pragma once
// The device's side of the service's ledger. Every purchase, prize claim, level award and
// question report goes
// into the outbox (service/outbox.h) first, is sent until the service answers (again after a
// restart), and is credited from that answer exactly once: the item the service recorded, the
// prize it paid, and the coins shown become the service's balance. At start it offers the prizes the
// service still owes in the collection pop-up.
//
// A controller of the always-shown "Managers" node, so its requests outlive every screen.
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <random>
#include <set>
#include <string>
#include <utility>

#include "engine/connection.h"
#include "engine/controller.h"
#include "engine/routine.h"
#include "service/calls.h"
#include "service/outbox.h"
#include "service/protocol/answer_batch.h"
#include "service/protocol/coin_records.h"
#include "service/protocol/offers.h"
#include "service/protocol/prize_claim_records.h"
#include "service/protocol/report_reasons.h"
#include "service/protocol/report_records.h"
#include "session/won_prize.h"

namespace bv {

class Ledger : public engine::Controller {
 public:
  static Ledger* Instance(engine::Scene& scene);

  // A purchase of `item` for coins at the offer's price.
  static void Buy(engine::Scene& scene, protocol::PurchaseItem item, const protocol::Offer& offer);
  // The claim of a prize the collection pop-up showed.
  static void Claim(engine::Scene& scene, const WonPrize& prize);
  // The completion of the sub level `main`/`sub` played as `play_id`, kept and sent until the
  // service answers; the answer is the awaiting pop-up's, which shows it and sets the coins. One
  // that no pop-up awaits any more (sent again at start) sets the coins to the answer's balance.
  // `answers` (how the play's questions went) are kept and sent with it.
  engine::Task<protocol::LevelCompleteWrapper> Complete(std::int32_t main, std::int32_t sub, std::int64_t play_id,
                                                        std::optional<protocol::AnswerBatch> answers = std::nullopt);
  // A report of question `que_id` for `reason`, kept and sent until the service answers; the
  // answer is only logged (the player was thanked when it was made).
  static void Report(engine::Scene& scene, std::int32_t que_id, protocol::ReportReason reason);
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
  void settle_award(const PendingOperation& op, const protocol::LevelCompleteWrapper& answer);
  void settle_report(const PendingOperation& op, const protocol::ReportQuestionWrapper& answer);
  // A prize of a service that names no award: credited as the first protocol did.
  void claim_unnamed(const WonPrize& prize);

  using AwardAnswer = std::shared_ptr<std::optional<protocol::LevelCompleteWrapper>>;

  std::set<std::pair<PendingOperation::Kind, std::string>> sending_;  // the operations whose sending runs
  std::map<std::string, AwardAnswer> awaited_;  // level awards a pop-up waits for, by key
  Calls calls_;
  // Report ids: the scene's random numbers are seeded and play's rotations draw from them.
  std::mt19937_64 report_keys_{std::random_device{}()};
  engine::Connection registration_;
  engine::Connection logged_in_;
};

}  // namespace bv
