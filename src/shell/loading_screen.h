#pragma once
// Shown once after the login: asks for today's daily reward, seeds the coin balance from the
// account and fills its bar for two seconds before the title screen.
#include "engine/controller.h"
#include "engine/fields.h"

namespace bv {

class LoadingScreen : public engine::Controller {
 public:
  engine::NodeRef progress;
  engine::NodeRef mainScreen;  // the title screen, shown when the bar is full (set in the scene)

  void bind(engine::Fields& fields) override {
    fields.ref("progress", progress, engine::Has::image);
    fields.ref("mainScreen", mainScreen);
  }
  void on_create() override;
};

}  // namespace bv
