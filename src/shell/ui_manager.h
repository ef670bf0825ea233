#pragma once
// The registry of the top-level screen objects, the back key as a step back, and the click
// particle at the touch.
#include "engine/connection.h"
#include "engine/controller.h"
#include "engine/fields.h"

namespace bv {

class UIManager : public engine::Controller {
 public:
  // The first UIManager created; a later one does not replace it.
  static UIManager* Instance(engine::Scene& scene);

  engine::NodeRef loadingScreen;
  engine::NodeRef mainScreen;
  engine::NodeRef mainLevel;
  engine::NodeRef subLevel;
  engine::NodeRef playArea;
  engine::NodeRef DailySpin;
  engine::NodeRef VipSpin;
  engine::NodeRef CollectPopUP;
  engine::NodeRef PurchasedPopUP;
  engine::NodeRef Setting;
  engine::NodeRef shareScreen;
  engine::NodeRef clickParticle;

  // Length of the answer animations of the question modes, in seconds.
  static constexpr float animDuration = 0.5f;

  void bind(engine::Fields& fields) override;
  void on_create() override;
  void on_frame() override;

  void Play_ClickParticle();

 private:
  engine::Connection registration_;
};

}  // namespace bv
