#include "economy/vip_spin.h"

#include "economy/economy_texts.h"
#include "economy/ledger.h"
#include "engine/log.h"
#include "engine/node.h"
#include "engine/scene.h"
#include "service/protocol/prizes.h"
#include "service/answer_log.h"
#include "service/ask_until.h"
#include "service/web.h"
#include "shell/director.h"
#include "shell/show_toast.h"
#include "i18n/messages.h"

namespace bv {

namespace {

constexpr double kVipRetryS = 0.5;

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
  back_.disconnect();
  if (spin_.end(&scene().tweens())) Director::DailyTimer(scene());
}

economy::WheelPrize VipSpin::PrizeOf(engine::Scene& scene, const protocol::UpdateDailyTimerWrapper& answer) {
  if (answer.award_id == 0) {
    const auto& timer = Director::dailyTimer(scene);
    const std::int32_t count = timer ? timer->reward_count : answer.reward_count;
    return {count, WonPrize{.kind = WinItems::COIN, .amount = protocol::vip_prize_coins(count)}};
  }
  const std::int32_t coins = answer.amount != 0 ? answer.amount : protocol::vip_prize_coins(answer.reward_count);
  return {answer.reward_count, WonPrize{.award_id = answer.award_id, .kind = WinItems::COIN, .amount = coins}};
}

void VipSpin::VideoSpin(const std::shared_ptr<engine::Node>& t) {
  if (spin_.under_way()) return;
  spin_.begin();
  back_ = session(scene()).hooks.Back.attach([this] { scene().log().info("VipSpin : the back key waits for the wheel"); });
  set_button(false);
  // "Next spin in" would name a countdown that starts only at the wheel's stop.
  show_timer(false);
  Director::ButtonAnimation(t);
  node().start(Spin());
}

engine::Routine VipSpin::Spin() {
  auto asking = ask<protocol::UpdateDailyTimerWrapper>(scene(), {
      .ask = [this] { return Web::Ask(scene(), &Web::Call_UpdateDailyTimer); },
      .first_retry = RetryTiming::after(kVipRetryS),
      .heard = [this](const std::string& text) {
        log_answer(scene().log(), "UpdateDailyTimer : ", text);
      },
      .what = "VIP spin answer",
  });
  const protocol::UpdateDailyTimerWrapper answer = co_await asking;
  std::optional<economy::WheelPrize> prize;
  if (!answer.error) {
    prize = PrizeOf(scene(), answer);
  } else {
    // A copy carried out before with its answer lost (the game's retry, or the HTTP client's own
    // on a connection that closed) leaves its prize owed: the service's word on this wheel.
    if (const auto owed = co_await Ledger::OwedFrom(scene(), "vip")) {
      prize = economy::WheelPrize{owed->reward_count,
                         WonPrize{.award_id = owed->award_id, .kind = static_cast<WinItems>(owed->kind), .amount = owed->amount}};
    }
  }
  if (!prize) {
    scene().log().warning("VipSpin : the spin was refused (" + answer.message + ")");
    spin_.end(&scene().tweens());
    back_.disconnect();
    ShowToast::Toast(scene())(i18n::tr(scene(), economy::kWheelRefused));
    // The countdown held was stale (another copy of the game spun): the service's is asked for.
    Director::DailyTimer(scene());
    co_return;
  }
  spin_.turn(spin, economy::spin_angle(prize->reward_count, kSectorDegrees), [this, won = prize->won] { stopped(won); });
}

void VipSpin::stopped(const WonPrize& prize) {
  back_.disconnect();
  CollectPopUpHooks::Open(scene())(prize);
  Director::DailyTimer(scene());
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
