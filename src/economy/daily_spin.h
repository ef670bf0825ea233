#pragma once
// The daily prize wheel, opened by the main level list when the day's reward is due. A spin
// checks in for the day with the service and turns the wheel to the prize the service's daily
// reward check named (its reward_count); the collection pop-up then shows and credits it.
#include <cstdint>
#include <memory>

#include "economy/collect_items.h"
#include "economy/wheel_spin.h"
#include "engine/connection.h"
#include "engine/controller.h"
#include "engine/fields.h"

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

  // The prize of the held daily reward answer: amount 0 and kind NONE for a count outside 1 to 8.
  static std::int32_t GetCoin(engine::Scene& scene);
  static WinItems GetType(engine::Scene& scene);

 private:
  economy::WheelSpin spin_;
  bool spun_ = false;
  engine::Connections clicks_;
};

}  // namespace bv
