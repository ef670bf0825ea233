#pragma once
// The daily prize wheel, opened by the main level list when the day's reward is due. A spin
// checks in for the day with the service and turns only once the service has accepted: to the
// prize the check-in's answer names, which the collection pop-up then shows and claims. A
// refused check-in shows the prize the service still owes from the daily wheel (a check-in
// carried out whose answer was lost), and otherwise turns nothing and pays nothing. From the press until the pop-up opens, neither Close nor the back key leaves the wheel.
#include <cstdint>
#include <memory>
#include <optional>

#include "economy/collect_items.h"
#include "economy/wheel_spin.h"
#include "engine/connection.h"
#include "engine/controller.h"
#include "engine/fields.h"
#include "engine/routine.h"
#include "service/protocol/reward_records.h"

namespace bv {

class DailySpin : public engine::Controller {
 public:
  // The sectors, each named by the reward_count that selects it.
  enum class VipCoin : std::int32_t { Coin500 = 1, Coin150, Coin100, Coin80, Coin50, Pass1, Bomb2, Peti1 };
  static constexpr float kSectorDegrees = 45;

  // Set in the scene: the turning wheel, and its two buttons. `num` is not read.
  engine::NodeRef spin;
  int num = 0;
  engine::NodeRef spinButton;
  engine::NodeRef closeButton;

  void bind(engine::Fields& fields) override;
  void on_create() override;
  void on_show() override;
  void on_hide() override;

  // One spin a showing: a press while a spin is under way, or after it, does nothing (the
  // service takes one check-in a day).
  void VideoSpin(const std::shared_ptr<engine::Node>& t);
  void Close(const std::shared_ptr<engine::Node>& t);

  // The prize an accepted check-in names; a service that names none leaves it to the held
  // daily reward check's reward_count and the daily table.
  static economy::WheelPrize PrizeOf(engine::Scene& scene, const protocol::DailyCheckInWrapper& answer);

 private:
  engine::Routine Spin();
  void stopped(const WonPrize& prize);

  economy::WheelSpin spin_;
  bool spun_ = false;
  engine::Connection back_;  // held from the press until the prize is shown
  engine::Connections clicks_;
};

}  // namespace bv
