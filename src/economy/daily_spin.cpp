#include "economy/daily_spin.h"

#include "engine/node.h"
#include "engine/scene.h"
#include "service/protocol/prizes.h"
#include "shell/director.h"

namespace bv {

namespace {

std::int32_t daily_reward_count(engine::Scene& scene) {
  const auto& reward = Director::checkDailyReward(scene);
  return reward ? reward->reward_count : 0;
}

}  // namespace

void DailySpin::bind(engine::Fields& fields) {
  fields.ref("spin", spin);
  fields.number("num", num);
  fields.ref("spinButton", spinButton, engine::Has::button);
  fields.ref("closeButton", closeButton, engine::Has::button);
}

void DailySpin::on_create() {
  clicks_ += spinButton->button->on_click.attach([this] { VideoSpin(spinButton.lock()); });
  clicks_ += closeButton->button->on_click.attach([this] { Close(closeButton.lock()); });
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
  Director::DailyCheckIn(scene());
  spin_.start(t, spin, [this] { return economy::spin_angle(daily_reward_count(scene()), kSectorDegrees); },
              [this] { CollectPopUpHooks::Open(scene())(GetCoin(scene()), GetType(scene())); });
}

// Leaving mid-spin would lose the prize the check-in has already taken, so the button waits.
void DailySpin::Close(const std::shared_ptr<engine::Node>& t) {
  if (spin_.under_way()) return;
  Director::ButtonAnimation(t, [this] {
    Director::ClosePopUpAnimation(node().shared_from_this(), [this] {
      if (node().visible()) Director::Pop(scene());
    });
  });
}

std::int32_t DailySpin::GetCoin(engine::Scene& scene) { return protocol::daily_prize(daily_reward_count(scene)).amount; }

WinItems DailySpin::GetType(engine::Scene& scene) { return protocol::daily_prize(daily_reward_count(scene)).kind; }

}  // namespace bv
