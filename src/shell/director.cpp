#include "shell/director.h"

#include "engine/log.h"
#include "engine/node.h"
#include "engine/scene.h"
#include "session/session.h"
#include "shell/daily_rewards.h"
#include "shell/shared_animations.h"
#include "shell/sound_manager.h"

namespace bv {

namespace {

std::shared_ptr<engine::Node> live(const engine::NodeRef& ref) {
  auto node = ref.lock();
  return node && !node->destroying() ? node : nullptr;
}

std::string name_of(const engine::NodeRef& ref) {
  auto node = ref.lock();
  return node ? node->name() : "none";
}

AppState& state() { return session().state; }

}  // namespace

std::optional<std::string>& Director::whichMainLevelName() { return state().whichMainLevelName; }
std::int32_t& Director::whichMainLevel() { return state().whichMainLevel; }
std::int32_t& Director::whichSubLevel() { return state().whichSubLevel; }
std::optional<protocol::DailyCheckInWrapper>& Director::dailyCheck() { return state().dailyCheck; }
std::optional<protocol::CheckDailyRewardWrapper>& Director::checkDailyReward() { return state().checkDailyReward; }
std::optional<protocol::DailyTimerWrapper>& Director::dailyTimer() { return state().dailyTimer; }
bool& Director::isDoneTime() { return state().isDoneTime; }
std::optional<protocol::UpdateDailyTimerWrapper>& Director::updateDailyTimer() { return state().updateDailyTimer; }

void Director::Push(const NodeRef& hide, const NodeRef& show, bool reset) { session().hooks.Push(hide, show, reset); }
void Director::Pop() { session().hooks.Pop(); }
void Director::Share() { session().hooks.Share(); }

void Director::bind(engine::Fields& fields) { fields.ref("gameView", gameView); }

void Director::on_create() {
  disableGO.clear();
  enableGO.clear();
  // Each Director adds its own pair: a second one would act on every push and pop too.
  hooks_ += session().hooks.Push.attach([this](NodeRef hide, NodeRef show, bool reset) { _Push(hide, show, reset); });
  hooks_ += session().hooks.Pop.attach([this] { _Pop(); });
  hooks_ += session().hooks.Share.attach([this] { share(); });
  state().isSound = true;
  ResizeGameView(0);
}

// The pair is on the stacks before either screen changes, so a screen that opens another while
// it is being shown (a list opening the daily spin) stacks its push after this one.
void Director::_Push(const NodeRef& _disable, const NodeRef& _enable, bool reset) {
  scene().log().info("Director : Push " + name_of(_disable) + " -> " + name_of(_enable) + (reset ? " (reset)" : ""));
  const auto hide = live(_disable);
  const auto show = live(_enable);
  disableGO.push_back(hide);
  enableGO.push_back(show);
  if (reset) {
    enableGO.clear();
    disableGO.clear();
  }
  if (hide) hide->hide();
  if (show) show->show();
}

void Director::_Pop() {
  if (disableGO.empty()) return;
  scene().log().info("Director : Pop " + name_of(enableGO.back()) + " -> " + name_of(disableGO.back()));
  const NodeRef hidden = disableGO.back();
  disableGO.pop_back();
  const NodeRef shown = enableGO.back();
  enableGO.pop_back();
  if (auto n = live(hidden)) n->show();
  if (auto n = live(shown)) n->hide();
}

void Director::ResizeGameView(float BannerAdSize) { gameView->rect.offset_max = {0, -BannerAdSize}; }

void Director::share() { node().start(screenshot_.TakeSSAndShare(scene())); }

void Director::ButtonAnimation(const std::shared_ptr<engine::Node>& t, std::function<void()> done) {
  shell::ButtonAnimation(t, std::move(done));
}
void Director::OpenPopUpAnimation(const std::shared_ptr<engine::Node>& t, std::function<void()> done) {
  shell::OpenPopUpAnimation(t, std::move(done));
}
void Director::ClosePopUpAnimation(const std::shared_ptr<engine::Node>& t, std::function<void()> done) {
  shell::ClosePopUpAnimation(t, std::move(done));
}

engine::SpriteRef Director::GetSound() { return SoundManager::SoundIcon(); }
engine::SpriteRef Director::SetSound() {
  SoundManager::Play_SoundOnOFF();
  return GetSound();
}

void Director::DailyCheckIn() { DailyRewards::Run(&DailyRewards::DailyCheckIn); }
void Director::CheckDailyReward() { DailyRewards::Run(&DailyRewards::CheckDailyReward); }
void Director::DailyTimer() { DailyRewards::Run(&DailyRewards::DailyTimer); }
void Director::UpdateDailyTimer() { DailyRewards::Run(&DailyRewards::UpdateDailyTimer); }

}  // namespace bv
