#pragma once
// A screen whose contents a later version fills in. Pop-ups that must set themselves up when
// the registry first shows them hide themselves again at once; a close button, when the scene
// gives one, goes back a step.
#include "engine/controller.h"
#include "engine/fields.h"
#include "engine/node.h"
#include "shell/director.h"

namespace bv {

class PlaceholderScreen : public engine::Controller {
 public:
  void bind(engine::Fields& fields) override {
    fields.flag("hideOnCreate", hideOnCreate);
    fields.ref("closeButton", closeButton);
  }
  void on_create() override {
    if (auto b = closeButton.lock(); b && b->button) {
      b->button->on_click.attach({this, 1}, [w = closeButton] { Director::ButtonAnimation(w.lock(), [] { Director::Pop(); }); });
    }
    if (hideOnCreate) node().hide();
  }

  bool hideOnCreate = false;
  engine::NodeRef closeButton;
};

}  // namespace bv
