#include "economy/vip_spin.h"

#include "engine/node.h"
#include "engine/scene.h"
#include "service/protocol/prizes.h"
#include "shell/director.h"

namespace bv {

namespace {

std::int32_t vip_reward_count(engine::Scene& scene) {
  const auto& timer = Director::dailyTimer(scene);
  return timer ? timer->reward_count : 0;
}

}  // namespace

void VipSpin::bind(engine::Fields& fields) {
  fields.ref("spin", spin);
  fields.ref("spinButton", spinButton, engine::Has::button);
  fields.ref("timerText", timerText, engine::Has::text);
  fields.number("num", num);
  fields.ref("closeButton", closeButton, engine::Has::button);
}

void VipSpin::on_create() {
  clicks_ += spinButton->button->on_click.attach([this] { VideoSpin(spinButton.lock()); });
  clicks_ += closeButton->button->on_click.attach([this] { Close(closeButton.lock()); });
}

void VipSpin::on_show() {
  show_timer(true);
  set_button(false);
  if (node().child_count() > 0) Director::OpenPopUpAnimation(node().children().front());
  spin_.rest(spin);
}

// A spin under way keeps the button off: the held countdown still says 0 until the next one
// is asked for at the wheel's stop, and a second press would pay the same prize again.
void VipSpin::on_frame() {
  const auto& timer = Director::dailyTimer(scene());
  if (!timer || spin_.under_way()) return;
  if (timer->diff == 0) {
    set_button(true);
    show_timer(false);
    return;
  }
  show_timer(true);
  timerText->text->text = TimerText(timer->diff);
}

// The service has started the next cool-down once a spin was sent, so a wheel closed mid-spin
// still asks for the new countdown.
void VipSpin::on_hide() {
  if (spin_.end(&scene().tweens())) Director::DailyTimer(scene());
}

void VipSpin::VideoSpin(const std::shared_ptr<engine::Node>& t) {
  if (spin_.under_way()) return;
  Director::UpdateDailyTimer(scene());
  set_button(false);
  // "Next spin in" would name a countdown that starts only at the wheel's stop.
  show_timer(false);
  spin_.start(t, spin, [this] { return economy::spin_angle(vip_reward_count(scene()), kSectorDegrees); }, [this] {
    CollectPopUpHooks::Open(scene())(GetCoin(scene()), WinItems::COIN);
    Director::DailyTimer(scene());
  });
}

void VipSpin::Close(const std::shared_ptr<engine::Node>& t) {
  if (spin_.under_way()) return;
  Director::ButtonAnimation(t, [this] {
    if (node().child_count() == 0) return;
    Director::ClosePopUpAnimation(node().children().front(), [this] {
      if (node().visible()) Director::Pop(scene());
    });
  });
}

std::int32_t VipSpin::GetCoin(engine::Scene& scene) { return protocol::vip_prize_coins(vip_reward_count(scene)); }

std::string VipSpin::TimerText(std::int32_t diff) {
  return std::to_string(diff / 3600) + " : " + std::to_string(diff / 60 % 60) + " : " + std::to_string(diff % 60);
}

// A button that is off is drawn greyed, so the player sees it waits for the countdown.
void VipSpin::set_button(bool on) const {
  engine::Node& b = *spinButton;
  b.button->interactable = on;
  if (b.image) b.image->color = on ? engine::Color{} : engine::Color{150, 145, 165, 255};
}

void VipSpin::show_timer(bool on) const {
  timerText->set_active(on);
}

}  // namespace bv
