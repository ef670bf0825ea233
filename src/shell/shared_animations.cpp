/*
 * Builds the shared scale animations. Each public function first checks that its node is in a
 * scene, sets a starting size where it needs one, and hands play_scale a list of sizes and times
 * that becomes one sequence on that scene's tweens.
 */
#include "shell/shared_animations.h"

#include <initializer_list>

#include "engine/node.h"
#include "engine/scene.h"
#include "engine/tween.h"
#include "shell/sound_manager.h"

namespace bv::shell {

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

// The tweens belong to the scene, so a null node or one outside a scene cannot be animated; the
// callers then return without calling `done`.
bool animatable(const std::shared_ptr<engine::Node>& t) { return t && t->scene() != nullptr; }

}  // namespace

void ButtonAnimation(const std::shared_ptr<engine::Node>& t, std::function<void()> done) {
  if (!animatable(t)) return;
  SoundManager::Play_ButtonClick(*t->scene());
  play_scale(t, {{{0.8f, 1.2f, 1}, 0.1}, {{1.2f, 0.8f, 1}, 0.1}, {{1, 1, 1}, 0.05}}, std::move(done));
}

void OpenPopUpAnimation(const std::shared_ptr<engine::Node>& t, std::function<void()> done) {
  if (!animatable(t)) return;
  // Set before the sequence is queued, so the pop-up grows from nothing whatever scale it was left
  // at.
  t->scale = {0, 0, 0};
  play_scale(t, {{{1.2f, 1.2f, 1}, 0.2}, {{0.9f, 0.9f, 1}, 0.2}, {{1, 1, 1}, 0.1}}, std::move(done));
}

void ClosePopUpAnimation(const std::shared_ptr<engine::Node>& t, std::function<void()> done) {
  if (!animatable(t)) return;
  t->scale = {1, 1, 1};
  play_scale(t, {{{1.2f, 1.2f, 1}, 0.1}, {{1, 1, 1}, 0.2}}, std::move(done));
}

}  // namespace bv::shell
