#include "shell/director.h"

#include <string>

#include "engine/log.h"
#include "engine/node.h"
#include "engine/scene.h"
#include "platform/settings/settings.h"
#include "shell/daily_flows.h"
#include "shell/sound_manager.h"

namespace bv {

namespace {

std::shared_ptr<engine::Node> live(const engine::NodeRef& ref) {
  auto node = ref.lock();
  return node && !node->destroying() ? node : nullptr;
}

}  // namespace

Director::~Director() { on_destroy(); }

// A destroyed Director must not stay reachable through the hooks.
void Director::on_destroy() {
  Push.detach_owner(this);
  Pop.detach_owner(this);
  if (current_ == this) current_ = nullptr;
}

void Director::bind(engine::Fields& fields) { fields.ref("gameView", gameView); }

void Director::on_create() {
  disableGO.clear();
  enableGO.clear();
  // Added and never removed: a second Director would add a second set.
  Push.attach({this, 1}, [this](NodeRef hide, NodeRef show, bool reset) { _Push(hide, show, reset); });
  Pop.attach({this, 2}, [this] { _Pop(); });
  if (current_ == nullptr) current_ = this;
  isSound = true;
  ResizeGameView(0);
  const auto* settings = scene().services().get<platform::Settings>();
  for (RetryBackoff* b : {&DailyFlows::check_in, &DailyFlows::check_reward, &DailyFlows::timer, &DailyFlows::update_timer})
    *b = RetryBackoff::from_settings(settings);
}

namespace {

std::string name_of(const engine::NodeRef& ref) {
  auto node = ref.lock();
  return node ? node->name() : "none";
}

}  // namespace

void Director::_Push(const NodeRef& _disable, const NodeRef& _enable, bool reset) {
  scene().log().info("Director : Push " + name_of(_disable) + " -> " + name_of(_enable) + (reset ? " (reset)" : ""));
  if (auto hide = live(_disable)) {
    hide->hide();
    disableGO.push_back(hide);
  } else {
    disableGO.emplace_back();
  }
  if (auto show = live(_enable)) {
    show->show();
    enableGO.push_back(show);
  } else {
    enableGO.emplace_back();
  }
  if (reset) {
    enableGO.clear();
    disableGO.clear();
  }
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

void Director::ResizeGameView(float BannerAdSize) {
  if (auto view = gameView.lock()) view->rect.offset_max = {0, -BannerAdSize};
}

namespace {

struct ScaleStep {
  engine::Vec3 to;
  double seconds;
};

// One scale sequence on `t`, each step eased out quadratically, then `done`.
void play_scale(const std::shared_ptr<engine::Node>& t, std::initializer_list<ScaleStep> steps, std::function<void()> done) {
  engine::Sequence seq;
  for (const ScaleStep& step : steps) seq.scale_to(t, step.to, step.seconds);
  if (done) seq.on_complete(std::move(done));
  t->scene()->tweens().play(std::move(seq));
}

bool animatable(const std::shared_ptr<engine::Node>& t) { return t && t->scene() != nullptr; }

}  // namespace

void Director::ButtonAnimation(const std::shared_ptr<engine::Node>& t, std::function<void()> done) {
  SoundManager::Play_ButtonClick();
  if (!animatable(t)) return;
  play_scale(t, {{{0.8f, 1.2f, 1}, 0.1}, {{1.2f, 0.8f, 1}, 0.1}, {{1, 1, 1}, 0.05}}, std::move(done));
}

void Director::OpenPopUpAnimation(const std::shared_ptr<engine::Node>& t, std::function<void()> done) {
  if (!animatable(t)) return;
  t->scale = {0, 0, 0};
  play_scale(t, {{{1.2f, 1.2f, 1}, 0.2}, {{0.9f, 0.9f, 1}, 0.2}, {{1, 1, 1}, 0.1}}, std::move(done));
}

void Director::ClosePopUpAnimation(const std::shared_ptr<engine::Node>& t, std::function<void()> done) {
  if (!animatable(t)) return;
  t->scale = {1, 1, 1};
  play_scale(t, {{{1.2f, 1.2f, 1}, 0.1}, {{1, 1, 1}, 0.2}}, std::move(done));
}

engine::SpriteRef Director::GetSound() {
  if (current_ == nullptr) return nullptr;
  return current_->scene().sprites().get(SoundManager::IsSoundOn() ? "Button/sound_on" : "Button/sound_off");
}

engine::SpriteRef Director::SetSound() {
  SoundManager::Play_SoundOnOFF();
  return GetSound();
}

}  // namespace bv
