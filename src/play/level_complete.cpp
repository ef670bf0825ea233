#include "play/level_complete.h"

#include "ads/ads_manager.h"
#include "catalogue/sub_level.h"
#include "economy/counter_panels.h"
#include "engine/log.h"
#include "engine/node.h"
#include "engine/scene.h"
#include "play/sub_level_refresh.h"
#include "platform/settings/settings.h"
#include "service/answer_log.h"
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
  fields.ref("coinText", coinText, engine::Has::text);
  fields.refs("fillStar", fillStar);
}

void LevelComplete::on_create() {
  waitingText_ = coinText->text->text;
  claim_ = claim->button->on_click.attach([this] { Claim(); });
}

void LevelComplete::on_show() {
  ++showing_;
  report();
  node().start(Open());
  ask_for_ad();
}

// The next showing starts from an empty pop-up.
void LevelComplete::on_hide() {
  ++showing_;
  for (const auto& star : fillStar) set_scale(star, 0);
  set_scale(claim, 0);
  coinText->text->text = waitingText_;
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

void LevelComplete::report() {
  AskPlan<protocol::LevelCompleteWrapper> plan{
      .ask = [this] {
        Web* web = Web::Instance(scene());
        return web ? web->Call_LevelComplete() : Call{};
      },
      .first_retry = RetryTiming::after(kReportRetryS),
      .heard = [this](const std::string& data) { log_answer(scene().log(), "CallSucess : ", data); },
      .use = [this](std::optional<protocol::LevelCompleteWrapper> answer) { return CallSucess(std::move(answer)); },
  };
  const auto* settings = scene().services().get<platform::Settings>();
  node().start(ask_until(std::move(plan), RetryBackoff::from_settings(settings), scene().log(),
                          decode_limits(settings)));
}

// The second network's ad asks for the sub level list, whose answer is only logged: the claim
// asks for it again anyway.
void LevelComplete::ask_for_ad() {
  AdsManager::Interstitial(scene(), AdsEnum::GOOGLE, [this](AdStatus status) {
    if (status != AdStatus::FAILED) return;
    AdsManager::Interstitial(scene(), AdsEnum::ORVANE, [this](AdStatus) {
      if (Web* web = Web::Instance(scene()))
        web->Call_SubLevel(Director::whichMainLevel(scene()), calls_, [this](const std::string& data) { log_answer(scene().log(), "CallSucess : ", data); });
    });
  });
}

Verdict LevelComplete::CallSucess(std::optional<protocol::LevelCompleteWrapper> answer) {
  if (!answer) throw protocol::DecodeError("empty answer: no level completion");
  if (answer->Success != 1) return Verdict::done;
  coinText->text->text = kEarned;
  Director::ButtonAnimation(claim.lock());
  user_coin = answer->user_coin;
  return Verdict::done;
}

void LevelComplete::Claim() {
  RefreshSubLevels(*this, "", [this](std::optional<AppState::SubLevels> answer) { return ClaimCallSucess(std::move(answer)); });
  if (UIManager* ui = UIManager::Instance(scene())) ui->Play_ClickParticle();
  Director::ButtonAnimation(claim.lock());
}

Verdict LevelComplete::ClaimCallSucess(std::optional<AppState::SubLevels> answer) {
  if (!answer) throw protocol::DecodeError("empty answer: no sub level list");
  auto& held = SubLevel::GetSubLevel(scene());
  held = std::move(answer);
  if (held->success == 1) {
    CoinPanel::UpdateCoin(scene())(user_coin, protocol::UpdateCategory::NONE);
    Director::Pop(scene());
  }
  return Verdict::done;
}

}  // namespace bv
