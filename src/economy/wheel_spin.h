#pragma once
// What the two prize wheels share: the turn of a spin and its bookkeeping. The service decides
// the prize; a spin only turns the wheel from rest by five whole turns plus the prize's count of
// sectors, anticlockwise (positive angles), in 2 s, eased out quadratically. The wheel art puts
// the prize of count k k sectors clockwise from the pointer, so the turn brings it under it.
#include <cstdint>
#include <functional>
#include <memory>

#include "engine/fields.h"
#include "engine/tween.h"
#include "session/won_prize.h"

namespace bv::economy {

inline constexpr double kSpinSeconds = 2.0;
inline constexpr double kSpinTurnsDegrees = 5 * 360.0;

// The angle a spin turns by: reward_count sectors plus five turns, for any count.
[[nodiscard]] float spin_angle(std::int32_t reward_count, float sector_degrees);

// A prize the service awarded, and the sector the wheel turns to for it.
struct WheelPrize {
  std::int32_t reward_count = 0;
  WonPrize won;
};

// One wheel's spins. A spin runs from the press, through the service's answer, to the wheel's
// stop; hiding the wheel ends it without its stop, so a wheel closed mid-spin never opens its
// prize over the screen below.
class WheelSpin {
 public:
  // The wheel back at rest, for a new showing.
  void rest(const engine::NodeRef& wheel);
  // The press: a spin is under way from now, while the service is asked.
  void begin();
  // Turns `wheel` from rest by `angle`, then calls `stopped`; nothing when the spin has ended.
  void turn(const engine::NodeRef& wheel, float angle, std::function<void()> stopped);
  // Ends a spin under way without its stop; says whether there was one.
  bool end(engine::TweenSystem* tweens);
  [[nodiscard]] bool under_way() const { return under_way_; }

 private:
  bool under_way_ = false;
  std::uint64_t spin_ = 0;  // counts spins, so the turn of an ended one calls nothing
  engine::TweenSystem::Id turn_ = 0;
};

}  // namespace bv::economy
