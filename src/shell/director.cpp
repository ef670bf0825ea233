/*
 * Keeps the stack of opened screens and passes the other static calls on to the session state, the
 * daily flows, the sound switch and the shared animations. Push, Pop and Share merely call the
 * session's hooks; the handlers attached in on_create do the work on the live Director. Its two
 * stacks grow and shrink together, so the entries at one index belong to one push: the screen it
 * hid and the screen it opened.
 */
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

// A node that is gone and one that is being destroyed both read as null, so the callers have a
// single test to make before they show or hide it.
std::shared_ptr<engine::Node> live(const engine::NodeRef& ref) {
  auto node = ref.lock();
  return node && !node->destroying() ? node : nullptr;
}

std::string name_of(const engine::NodeRef& ref) {
  auto node = ref.lock();
  return node ? node->name() : "none";
}

const AppState& state(engine::Scene& scene) { return session(scene).state; }

}  // namespace

const std::optional<std::string>& Director::whichMainLevelName(engine::Scene& scene) { return state(scene).whichMainLevelName.get(); }
std::int32_t Director::whichMainLevel(engine::Scene& scene) { return state(scene).whichMainLevel.get(); }
std::int32_t Director::whichSubLevel(engine::Scene& scene) { return state(scene).whichSubLevel.get(); }
const std::optional<protocol::DailyCheckInWrapper>& Director::dailyCheck(engine::Scene& scene) { return state(scene).dailyCheck.get(); }
const std::optional<protocol::CheckDailyRewardWrapper>& Director::checkDailyReward(engine::Scene& scene) {
  return state(scene).checkDailyReward.get();
}
const std::optional<protocol::DailyTimerWrapper>& Director::dailyTimer(engine::Scene& scene) { return state(scene).dailyTimer.get(); }
bool Director::isDoneTime(engine::Scene& scene) { return state(scene).isDoneTime.get(); }
const std::optional<protocol::UpdateDailyTimerWrapper>& Director::updateDailyTimer(engine::Scene& scene) {
  return state(scene).updateDailyTimer.get();
}

void Director::Push(engine::Scene& scene, const NodeRef& hide, const NodeRef& show, bool reset) {
  session(scene).hooks.Push(hide, show, reset);
}
void Director::Pop(engine::Scene& scene) { session(scene).hooks.Pop(); }
void Director::Share(engine::Scene& scene) { session(scene).hooks.Share(); }

void Director::bind(engine::Fields& fields) { fields.ref("gameView", gameView); }

void Director::on_create() {
  disableGO.clear();
  enableGO.clear();
  // Each Director adds its own pair: a second one would act on every push and pop too.
  SharedHooks& hooks = session(scene()).hooks;
  hooks_ += hooks.Push.attach([this](NodeRef hide, NodeRef show, bool reset) { _Push(hide, show, reset); });
  hooks_ += hooks.Pop.attach([this] { _Pop(); });
  hooks_ += hooks.Share.attach([this] { share(); });
  session(scene()).state.isSound.set(true);
  ResizeGameView(0);
}

// The pair is on the stacks before either screen changes, so a screen that opens another while
// it is being shown (a list opening the daily spin) stacks its push after this one.
void Director::_Push(const NodeRef& _disable, const NodeRef& _enable, bool reset) {
  scene().log().debug("Director : Push " + name_of(_disable) + " -> " + name_of(_enable) + (reset ? " (reset)" : ""));
  const auto hide = live(_disable);
  const auto show = live(_enable);
  // A null is stacked as well. Both stacks must keep the same length, because _Pop tests only
  // disableGO before it reads the back of enableGO.
  disableGO.push_back(hide);
  enableGO.push_back(show);
  // The pair just added goes too, so a Pop right after a reset finds nothing to go back to. The
  // screens still change below.
  if (reset) {
    enableGO.clear();
    disableGO.clear();
  }
  if (hide) hide->hide();
  if (show) show->show();
}

void Director::_Pop() {
  if (disableGO.empty()) return;
  scene().log().debug("Director : Pop " + name_of(enableGO.back()) + " -> " + name_of(disableGO.back()));
  // The names tell what the push did, and going back reverses it. After Push(A, B) and Push(B, C)
  // the stacks are [A, B] and [B, C]; this takes B and C, shows B and hides C. Both entries are
  // off the stacks before a screen changes, so a push made while B is being shown lands on the
  // shortened stacks.
  const NodeRef hidden = disableGO.back();
  disableGO.pop_back();
  const NodeRef shown = enableGO.back();
  enableGO.pop_back();
  if (auto n = live(hidden)) n->show();
  if (auto n = live(shown)) n->hide();
}

// A banner of height 50 gives {0, -50}; 0, as on_create passes, gives the view its full height.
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

engine::SpriteRef Director::GetSound(engine::Scene& scene) { return SoundManager::SoundIcon(scene); }
engine::SpriteRef Director::SetSound(engine::Scene& scene) {
  // Toggle first, then read: the icon returned is the one for the new setting.
  SoundManager::Play_SoundOnOFF(scene);
  return GetSound(scene);
}

void Director::DailyCheckIn(engine::Scene& scene) { DailyRewards::Run(scene, &DailyRewards::DailyCheckIn); }
void Director::CheckDailyReward(engine::Scene& scene) { DailyRewards::Run(scene, &DailyRewards::CheckDailyReward); }
void Director::DailyTimer(engine::Scene& scene) { DailyRewards::Run(scene, &DailyRewards::DailyTimer); }
void Director::UpdateDailyTimer(engine::Scene& scene) { DailyRewards::Run(scene, &DailyRewards::UpdateDailyTimer); }

}  // namespace bv
