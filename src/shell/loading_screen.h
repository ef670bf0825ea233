#pragma once
// Shown once after the login: asks for today's daily reward, seeds the coin balance from the
// account and fills its bar for two seconds before the title screen.
#include "engine/controller.h"
#include "engine/fields.h"

namespace bv {

class LoadingScreen : public engine::Controller {
 public:
  engine::NodeRef progress;

  void bind(engine::Fields& fields) override { fields.ref("progress", progress); }
  void on_create() override;
};

}  // namespace bv
