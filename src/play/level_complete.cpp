#include "play/level_complete.h"

#include "ads/ads_manager.h"
#include "catalogue/sub_level.h"
#include "economy/counter_panels.h"
#include "engine/log.h"
#include "i18n/messages.h"
#include "engine/node.h"
#include "engine/scene.h"
#include "catalogue/sub_level_answer.h"
#include "economy/ledger.h"
#include "service/answer_log.h"
#include "service/ask_until.h"
#include "service/web.h"
#include "shell/director.h"
#include "shell/ui_manager.h"

namespace bv {

namespace {

constexpr std::size_t kStars = 3;
constexpr double kReportRetryS = 1.0;

void set_scale(const engine::NodeRef& ref, float s) { ref->scale = {s, s, 1}; }

}  // namespace

void LevelComplete::bind(engine::Fields& fields) {
  fields.ref("panel", panel);
  fields.ref("claim", claim, engine::Has::button);
  fields.ref("close", close, engine::Has::button);
  fields.ref("refused", refused, engine::Has::text);
  fields.refs("reward", reward);
  fields.ref("coinText", coinText, engine::Has::text);
  fields.refs("fillStar", fillStar);
}

void LevelComplete::on_create() {
  waitingText_ = coinText->text->text;
  buttons_ += claim->button->on_click.attach([this] { Claim(); });
  buttons_ += close->button->on_click.attach([this] { Close(); });
}

void LevelComplete::on_show() {
  ++showing_;
  node().start(Report(main_level(), sub_level(), answers_));
  node().start(Open());
  ads_.start(scene().routines(), AdThenList(main_level()));
}

// The next showing starts from an empty pop-up.
void LevelComplete::on_hide() {
  ++showing_;
  for (const auto& star : fillStar) set_scale(star, 0);
  set_scale(claim, 0);
  set_scale(close, 0);
  coinText->text->text = waitingText_;
  refused->set_active(false);
  for (const auto& shown : reward) shown->set_active(true);
}

engine::Routine LevelComplete::Open() {
  co_await engine::end_of_frame();
  const std::uint64_t showing = showing_;
  Director::OpenPopUpAnimation(panel.lock(), [this, showing] { play_star(0, showing); });
}

// Each star after the one before it, while this showing lasts.
void LevelComplete::play_star(std::size_t i, std::uint64_t showing) {
  if (showing != showing_ || i >= std::min(kStars, fillStar.size())) return;
  Director::ButtonAnimation(fillStar[i].lock(), [this, i, showing] { play_star(i + 1, showing); });
}

// A play the service named goes through the ledger, which keeps it until answered, also across
// a restart; an older service's completion is only asked until it answers. Every copy carries
// the same answers: the service counts them once, with the completion.
engine::Routine LevelComplete::Report(std::int32_t main, std::int32_t sub, protocol::AnswerBatch answers) {
  scene().log().debug("Level answers : " + protocol::answer_batch_text(answers));
  const Web* web = Web::Instance(scene());
  const std::optional<std::int64_t> play = web ? web->PlayId() : std::nullopt;
  if (Ledger* ledger = Ledger::Instance(scene()); ledger && play) {
    auto completing = ledger->Complete(main, sub, *play, answers);
    CallSucess(co_await completing);
    co_return;
  }
  auto asking = ask<protocol::LevelCompleteWrapper>(scene(), {
      .ask = [this, main, sub, answers] { return Web::Ask(scene(), &Web::Call_LevelComplete, main, sub, answers); },
      .first_retry = RetryTiming::after(kReportRetryS),
      .heard = [this](const std::string& data) { log_answer(scene().log(), "CallSucess : ", data); },
      .what = "level completion",
  });
  CallSucess(co_await asking);
}

// The second network's ad asks for the sub level list, whose answer is only logged: the claim
// asks for it again anyway.
engine::Routine LevelComplete::AdThenList(std::int32_t main) {
  AdsManager* ads = AdsManager::ForAnAd(scene());
  if (ads == nullptr) co_return;
  const AdOutcome ad = co_await ads->interstitial_or_second();
  if (ad.network != AdsEnum::ORVANE) co_return;
  log_answer(scene().log(), "CallSucess : ", co_await Web::Ask(scene(), &Web::Call_SubLevel, main));
}

void LevelComplete::CallSucess(const protocol::LevelCompleteWrapper& answer) {
  if (answer.Success != 1) return show_refusal(answer.message);
  coinText->text->text = kEarned;
  Director::ButtonAnimation(claim.lock());
  user_coin = answer.user_coin;
}

// Without a button a player whose phone has no back key could not leave the pop-up.
void LevelComplete::show_refusal(const std::string& message) {
  for (const auto& shown : reward) shown->set_active(false);
  refused->text->text = message.empty() ? i18n::tr(scene(), kRefused) : message;
  refused->set_active(true);
  Director::ButtonAnimation(close.lock());
}

void LevelComplete::Claim() {
  node().start(ClaimWithTheList(main_level(), true));
  if (UIManager* ui = UIManager::Instance(scene())) ui->Play_ClickParticle();
  Director::ButtonAnimation(claim.lock());
}

// After the squash, so that it cannot grow the button back in once the pop-up has closed.
void LevelComplete::Close() {
  if (UIManager* ui = UIManager::Instance(scene())) ui->Play_ClickParticle();
  Director::ButtonAnimation(close.lock(), [this, showing = showing_] {
    if (showing == showing_) node().start(ClaimWithTheList(main_level(), false));
  });
}

engine::Routine LevelComplete::ClaimWithTheList(std::int32_t main, bool paid) {
  ClaimCallSucess(main, co_await ask_sub_levels(scene(), main, ""), paid);
}

void LevelComplete::ClaimCallSucess(std::int32_t main, AppState::SubLevels answer, bool paid) {
  const bool listed = answer.success == 1;
  SubLevel::Hold(scene(), main, std::move(answer));
  if (!listed) return;
  if (paid) CoinPanel::UpdateCoin(scene())(user_coin, protocol::UpdateCategory::NONE);
  Director::Pop(scene());
}

}  // namespace bv
