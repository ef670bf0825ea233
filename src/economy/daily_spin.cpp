#include "economy/daily_spin.h"

#include "engine/node.h"
#include "engine/scene.h"
#include "service/protocol/prizes.h"
#include "shell/director.h"

namespace bv {

namespace {

std::int32_t daily_reward_count() {
  const auto& reward = Director::checkDailyReward();
  return reward ? reward->reward_count : 0;
}

void on_click(engine::Controller* owner, std::uintptr_t slot, const engine::NodeRef& ref,
              void (DailySpin::*handler)(const std::shared_ptr<engine::Node>&)) {
  auto b = ref.lock();
  if (!b || !b->button) return;
  auto* self = static_cast<DailySpin*>(owner);
  b->button->on_click.attach({owner, slot}, [self, handler, ref] { (self->*handler)(ref.lock()); });
}

}  // namespace

void DailySpin::bind(engine::Fields& fields) {
  fields.ref("spin", spin);
  fields.number("num", num);
  fields.ref("spinButton", spinButton);
  fields.ref("closeButton", closeButton);
}

void DailySpin::on_create() {
  on_click(this, 1, spinButton, &DailySpin::VideoSpin);
  on_click(this, 2, closeButton, &DailySpin::Close);
}

void DailySpin::on_show() {
  spun_ = false;
  Director::OpenPopUpAnimation(node().shared_from_this());
  spin_.rest(spin);
}

void DailySpin::on_hide() { spin_.end(&scene().tweens()); }

void DailySpin::VideoSpin(const std::shared_ptr<engine::Node>& t) {
  if (spin_.under_way() || spun_) return;
  spun_ = true;
  Director::DailyCheckIn();
  spin_.start(t, spin, [] { return economy::spin_angle(daily_reward_count(), kSectorDegrees); },
              [] { CollectPopUpHooks::Open()(GetCoin(), GetType()); });
}

// Leaving mid-spin would lose the prize the check-in has already taken, so the button waits.
void DailySpin::Close(const std::shared_ptr<engine::Node>& t) {
  if (spin_.under_way()) return;
  Director::ButtonAnimation(t, [this] {
    Director::ClosePopUpAnimation(node().shared_from_this(), [this] {
      if (node().visible()) Director::Pop();
    });
  });
}

std::int32_t DailySpin::GetCoin() { return protocol::daily_prize(daily_reward_count()).amount; }

WinItems DailySpin::GetType() { return protocol::daily_prize(daily_reward_count()).kind; }

}  // namespace bv
