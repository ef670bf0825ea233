#include "economy/wheel_spin.h"

#include "engine/node.h"
#include "engine/scene.h"
#include "shell/director.h"

namespace bv::economy {

float spin_angle(std::int32_t reward_count, float sector_degrees) {
  return static_cast<float>(static_cast<double>(reward_count) * sector_degrees + kSpinTurnsDegrees);
}

void WheelSpin::rest(const engine::NodeRef& wheel) {
  wheel->rotation = {0, 0, 0};
}

void WheelSpin::start(const std::shared_ptr<engine::Node>& button, const engine::NodeRef& wheel,
                      std::function<float()> angle, std::function<void()> stopped) {
  under_way_ = true;
  const std::uint64_t spin = ++spin_;
  Director::ButtonAnimation(button, [this, spin, wheel, angle = std::move(angle), stopped = std::move(stopped)] {
    auto w = wheel.lock();
    if (spin != spin_ || !w || w->scene() == nullptr) return;
    w->rotation = {0, 0, 0};
    engine::Sequence turn;
    turn.rotate_to(w, {0, 0, angle()}, kSpinSeconds, engine::RotateMode::add);
    turn.on_complete([this, spin, stopped] {
      if (spin != spin_) return;
      under_way_ = false;
      turn_ = 0;
      stopped();
    });
    turn_ = w->scene()->tweens().play(std::move(turn));
  });
}

bool WheelSpin::end(engine::TweenSystem* tweens) {
  if (!under_way_) return false;
  ++spin_;
  under_way_ = false;
  if (tweens && turn_ != 0) tweens->kill(turn_);
  turn_ = 0;
  return true;
}

}  // namespace bv::economy
