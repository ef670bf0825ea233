/*
 * Runs one showing of the daily wheel, from the press through the check-in to the collection
 * pop-up. VideoSpin sets the guards and starts the Spin routine, which waits for the service,
 * takes a prize from PrizeOf or an owed one from the ledger, and gives the wheel its angle;
 * stopped then opens the pop-up with that prize. spun_ lasts for the whole showing, while back_ is
 * let go at a refusal, at the wheel's stop or on hiding.
 */
#include "economy/daily_spin.h"

#include "economy/economy_texts.h"
#include "economy/ledger.h"
#include "engine/log.h"
#include "engine/node.h"
#include "engine/scene.h"
#include "service/answer_log.h"
#include "service/ask_until.h"
#include "service/protocol/prizes.h"
#include "service/web.h"
#include "shell/director.h"
#include "shell/show_toast.h"
#include "i18n/messages.h"

namespace bv {

namespace {

constexpr double kCheckInRetryS = 0.5;

// 0 when no daily reward check is held; PrizeOf then looks up daily_prize(0).
std::int32_t held_reward_count(engine::Scene& scene) {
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

void DailySpin::on_hide() {
  spin_.end(&scene().tweens());
  back_.disconnect();
}

// Sector and prize fall back separately. An answer with award_id, reward_count and kind all 0,
// while the held check has reward_count 3, gives sector 3 and the table's prize for 3. One with
// award_id 9, reward_count 4 and kind 0 keeps sector 4 and award 9 and takes kind and amount from
// the table.
economy::WheelPrize DailySpin::PrizeOf(engine::Scene& scene, const protocol::DailyCheckInWrapper& answer) {
  const std::int32_t count = answer.award_id != 0 || answer.reward_count != 0 ? answer.reward_count : held_reward_count(scene);
  const protocol::Prize table = protocol::daily_prize(count);
  const bool named = answer.kind != 0;
  return {count,
          WonPrize{.award_id = answer.award_id,
                   .kind = named ? static_cast<WinItems>(answer.kind) : table.kind,
                   .amount = named ? answer.reward : table.amount}};
}

void DailySpin::VideoSpin(const std::shared_ptr<engine::Node>& t) {
  // spun_ stays set after a refusal too, when nothing is under way any more, so another try needs
  // a new showing.
  if (spin_.under_way() || spun_) return;
  spun_ = true;
  spin_.begin();
  back_ = session(scene()).hooks.Back.attach([this] { scene().log().info("DailySpin : the back key waits for the wheel"); });
  Director::ButtonAnimation(t);
  node().start(Spin());
}

engine::Routine DailySpin::Spin() {
  auto asking = ask<protocol::DailyCheckInWrapper>(scene(), {
      .ask = [this] {
        Web* web = Web::Instance(scene());
        return web ? web->send(protocol::DailyCheckInRequest{.user_id = web->UserId(), .award_claims = 1}) : Call{};
      },
      .first_retry = RetryTiming::after(kCheckInRetryS),
      .heard = [this](const std::string& text) {
        log_answer(scene().log(), "DailyCheckIn : ", text);
      },
      .what = "check-in answer",
  });
  const protocol::DailyCheckInWrapper answer = co_await asking;
  std::optional<economy::WheelPrize> prize;
  if (!answer.error) {
    prize = PrizeOf(scene(), answer);
  } else {
    // A copy carried out before with its answer lost (the game's retry, or the HTTP client's own
    // on a connection that closed) leaves its prize owed: the service's word on this wheel.
    if (const auto owed = co_await Ledger::OwedFrom(scene(), "daily")) {
      prize = economy::WheelPrize{owed->reward_count,
                         WonPrize{.award_id = owed->award_id, .kind = static_cast<WinItems>(owed->kind), .amount = owed->amount}};
    }
  }
  if (!prize) {
    scene().log().warning("DailySpin : the check-in was refused (" + answer.message + ")");
    spin_.end(&scene().tweens());
    back_.disconnect();
    ShowToast::Toast(scene())(i18n::tr(scene(), economy::kWheelRefused));
    co_return;
  }
  // The prize is copied into the callback, since this routine and its local `prize` may be gone
  // when the wheel stops.
  spin_.turn(spin, economy::spin_angle(prize->reward_count, kSectorDegrees), [this, won = prize->won] { stopped(won); });
}

void DailySpin::stopped(const WonPrize& prize) {
  back_.disconnect();
  CollectPopUpHooks::Open(scene())(prize);
}

// Leaving mid-spin would leave the prize the check-in has awarded on the wheel, so the button waits.
void DailySpin::Close(const std::shared_ptr<engine::Node>& t) {
  if (spin_.under_way()) return;
  Director::ButtonAnimation(t, [this] {
    Director::ClosePopUpAnimation(node().shared_from_this(), [this] {
      if (node().visible()) Director::Pop(scene());
    });
  });
}

}  // namespace bv
