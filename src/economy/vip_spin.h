#pragma once
// The VIP prize wheel, opened from the main level list. It can be spun each time the service's
// VIP countdown has run out: the label shows the time left ("h : m : s") and the spin button
// turns on at exactly 0. A spin tells the service and turns only once the service accepted: to
// the prize its answer names, which the collection pop-up shows and claims; then the next
// countdown is asked for. A refused spin shows the prize the service still owes from the VIP
// wheel (a spin carried out whose answer was lost), and otherwise (a second copy of the game
// spun and claimed first) turns nothing and pays nothing. From the press until the pop-up opens, neither Close nor the back key leaves.
#include <cstdint>
#include <memory>
#include <string>

#include "economy/collect_items.h"
#include "economy/wheel_spin.h"
#include "engine/connection.h"
#include "engine/controller.h"
#include "engine/fields.h"
#include "engine/routine.h"
#include "service/protocol/reward_records.h"

namespace bv {

class VipSpin : public engine::Controller {
 public:
  // The sectors, each named by the reward_count that selects it.
  enum class VipCoin : std::int32_t { Coin500 = 1, Coin1500, Coin100, Coin1000, Coin50, Coin2000 };
  static constexpr float kSectorDegrees = 60;

  // Set in the scene: the turning wheel, the spin button, the countdown label and the close
  // button. `num` is not read.
  engine::NodeRef spin;
  engine::NodeRef spinButton;
  engine::NodeRef timerText;
  int num = 0;
  engine::NodeRef closeButton;

  void bind(engine::Fields& fields) override;
  void on_create() override;
  void on_show() override;
  void on_frame() override;
  void on_hide() override;

  void VideoSpin(const std::shared_ptr<engine::Node>& t);
  void Close(const std::shared_ptr<engine::Node>& t);

  // The prize an accepted spin names; a service that names no award leaves it to the held
  // countdown's reward_count and the VIP table, as before awards had ids.
  static economy::WheelPrize PrizeOf(engine::Scene& scene, const protocol::UpdateDailyTimerWrapper& answer);
  // "h : m : s" of a countdown in seconds, each number in plain decimal.
  static std::string TimerText(std::int32_t diff);

 private:
  void set_button(bool on) const;
  void show_timer(bool on) const;
  engine::Routine Spin();
  void stopped(const WonPrize& prize);

  economy::WheelSpin spin_;
  engine::Connection back_;  // held from the press until the prize is shown
  engine::Connections clicks_;
};

}  // namespace bv
