#pragma once
// The reward collection pop-up: shows a prize a spin wheel has just won and credits it on
// Claim. Bombs and passes are credited on the device only; a coin prize is also reported to the
// service as a coin increase, whose answer is only logged. Claiming closes the pop-up and the
// wheel that opened it.
#include <cstdint>
#include <memory>
#include <vector>

#include "economy/collect_items.h"
#include "engine/connection.h"
#include "engine/controller.h"
#include "engine/fields.h"
#include "service/calls.h"

namespace bv {

class CollectPopUp : public engine::Controller {
 public:
  // The open hook, (amount, kind); the pop-up attaches OpenPopUp when it is created.
  static engine::Hook<std::int32_t, WinItems>& Open(engine::Scene& scene) { return CollectPopUpHooks::Open(scene); }

  // Set in the scene: one prize picture per kind, in the order of WinItems (entry kind - 1),
  // each with its amount label under its first child's first child; and the Claim button.
  std::vector<engine::NodeRef> winObject;
  engine::NodeRef claimButton;

  void bind(engine::Fields& fields) override;
  void on_create() override;
  void on_hide() override;

  void OpenPopUp(std::int32_t price, WinItems item);
  void Claim(const std::shared_ptr<engine::Node>& t);

 private:
  // The picture of a kind; null for a kind outside 1 to 4, which has none.
  [[nodiscard]] std::shared_ptr<engine::Node> entry(WinItems item) const;
  void credit();

  WinItems win = WinItems::NONE;
  std::int32_t winPrice = 0;
  bool claiming_ = false;  // from a Claim press until its animation has ended
  // The coin reports in flight: the pop-up outlives its showing, so a report sent as it closes
  // still completes (its answer is only logged).
  Calls calls_;
  engine::Connection open_;
  engine::Connection claim_;
};

}  // namespace bv
