/*
 * Makes the bound screen nodes reachable through the session's registry. Each frame it checks for
 * a released back key and gives it to the Back hook, stepping back through Director only when that
 * hook is empty. Play_ClickParticle moves the particle node to the pointer and plays its bursts.
 */
#include "shell/ui_manager.h"

#include "engine/node.h"
#include "engine/particles.h"
#include "engine/scene.h"
#include "session/session.h"
#include "shell/director.h"

namespace bv {

void UIManager::bind(engine::Fields& fields) {
  fields.ref("loadingScreen", loadingScreen);
  fields.ref("mainScreen", mainScreen);
  fields.ref("mainLevel", mainLevel);
  fields.ref("subLevel", subLevel);
  fields.ref("playArea", playArea);
  fields.ref("DailySpin", DailySpin);
  fields.ref("VipSpin", VipSpin);
  fields.ref("CollectPopUP", CollectPopUP);
  fields.ref("PurchasedPopUP", PurchasedPopUP);
  fields.ref("Setting", Setting);
  fields.ref("shareScreen", shareScreen);
  fields.ref("clickParticle", clickParticle);
}

UIManager* UIManager::Instance(engine::Scene& scene) { return session(scene).registered.get<UIManager>(); }

void UIManager::on_create() {
  registration_ = session(scene()).registered.claim(this);
  // Shown once so that the two pop-ups set themselves up, register their hooks and hide again.
  CollectPopUP->show();
  PurchasedPopUP->show();
}

void UIManager::on_frame() {
  if (!scene().input().back_released()) return;
  auto& back = session(scene()).hooks.Back;
  if (back.empty()) {
    Director::Pop(scene());
  } else {
    back();
  }
}

void UIManager::Play_ClickParticle() {
  engine::Node& particle = *clickParticle;
  if (particle.parent() == nullptr) return;
  const engine::NodeSpace parent = particle.parent()->space();
  engine::Affine to_parent;
  // The pointer is brought from view into the parent's coordinates; a transform without an
  // inverse, such as a scale of zero, ends the call.
  if (!parent.to_view.invert(to_parent)) return;
  const engine::Vec2 local = to_parent.apply(scene().input().pointer());
  // The anchored position counts from the anchor: with an anchor of 0.5 in a parent 200 wide, a
  // pointer at x 150 gives 50.
  const engine::Vec2 anchor{particle.rect.anchor_min.x * parent.size.x, particle.rect.anchor_min.y * parent.size.y};
  particle.rect.set_anchored_position(local - anchor);
  engine::play_bursts(particle, scene().random());
}

}  // namespace bv
