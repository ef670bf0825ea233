#pragma once
// The reward collection pop-up: shows a prize the service awarded (a wheel's, or one still owed
// at start) and claims it on Claim or on the back key, through the ledger (economy/ledger.h):
// the claim is kept until the service answers, and the service's answer credits it. Claiming
// closes the pop-up, and the wheel under it when a wheel opened it. Prizes that come while one
// is shown wait their turn.
#include <cstdint>
#include <deque>
#include <memory>
#include <vector>

#include "economy/collect_items.h"
#include "engine/connection.h"
#include "engine/controller.h"
#include "engine/fields.h"

namespace bv {

class CollectPopUp : public engine::Controller {
 public:
  // The open hook; the pop-up attaches OpenPopUp when it is created.
  static engine::Hook<WonPrize>& Open(engine::Scene& scene) { return CollectPopUpHooks::Open(scene); }

  // Set in the scene: one prize picture per kind, in the order of WinItems (entry kind - 1),
  // each with its amount label under its first child's first child; and the Claim button.
  std::vector<engine::NodeRef> winObject;
  engine::NodeRef claimButton;

  void bind(engine::Fields& fields) override;
  void on_create() override;
  void on_hide() override;

  void OpenPopUp(const WonPrize& prize);
  void Claim(const std::shared_ptr<engine::Node>& t);

 private:
  void show(const WonPrize& prize);
  // The picture of a kind; null for a kind outside 1 to 4, which has none.
  [[nodiscard]] std::shared_ptr<engine::Node> entry(WinItems item) const;
  void closed();

  WonPrize prize_;
  bool showing_ = false;   // from an opening until its claim has closed it
  bool claiming_ = false;  // from a Claim press until its animation has ended
  std::deque<WonPrize> waiting_;
  engine::Connection open_;
  engine::Connection claim_;
  engine::Connection back_;  // the back key claims while a prize is shown
};

}  // namespace bv
