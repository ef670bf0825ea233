#pragma once
// The VIP prize wheel, opened from the main level list. It can be spun each time the service's
// VIP countdown has run out: the label shows the time left ("h : m : s") and the spin button
// turns on at exactly 0. A spin tells the service, turns the wheel to the prize of the held
// countdown answer (its reward_count), opens the collection pop-up with those coins and asks the
// service for the next countdown.
#include <cstdint>
#include <memory>
#include <string>

#include "economy/collect_items.h"
#include "economy/wheel_spin.h"
#include "engine/connection.h"
#include "engine/controller.h"
#include "engine/fields.h"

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

  // The coins of the held countdown answer's reward_count; 1 for a count outside 1 to 6.
  static std::int32_t GetCoin(engine::Scene& scene);
  // "h : m : s" of a countdown in seconds, each number in plain decimal.
  static std::string TimerText(std::int32_t diff);

 private:
  void set_button(bool on) const;
  void show_timer(bool on) const;

  economy::WheelSpin spin_;
  engine::Connections clicks_;
};

}  // namespace bv
