/*
 * Carries one spin from the press to the wheel's stop, using a counter to tell a finished turn
 * whether its spin is still the current one.
 */
#include "economy/wheel_spin.h"

#include "engine/node.h"
#include "engine/scene.h"

namespace bv::economy {

float spin_angle(std::int32_t reward_count, float sector_degrees) {
  // Count 3 with 60-degree sectors gives 3 * 60 + 1800 = 1980 degrees.
  return static_cast<float>(static_cast<double>(reward_count) * sector_degrees + kSpinTurnsDegrees);
}

void WheelSpin::rest(const engine::NodeRef& wheel) {
  wheel->rotation = {0, 0, 0};
}

void WheelSpin::begin() {
  under_way_ = true;
  ++spin_;
}

void WheelSpin::turn(const engine::NodeRef& wheel, float angle, std::function<void()> stopped) {
  auto w = wheel.lock();
  if (!under_way_ || !w || w->scene() == nullptr) return;
  const std::uint64_t spin = spin_;
  w->rotation = {0, 0, 0};
  engine::Sequence turn;
  turn.rotate_to(w, {0, 0, angle}, kSpinSeconds, engine::RotateMode::add);
  turn.on_complete([this, spin, stopped = std::move(stopped)] {
    if (spin != spin_) return;
    // Cleared before the callback runs, so stopped() may already begin another spin.
    under_way_ = false;
    turn_ = 0;
    stopped();
  });
  turn_ = w->scene()->tweens().play(std::move(turn));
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
