#pragma once
// A screen whose contents a later version fills in. Pop-ups that must set themselves up when
// the registry first shows them hide themselves again at once.
#include "engine/controller.h"
#include "engine/fields.h"
#include "engine/node.h"

namespace bv {

class PlaceholderScreen : public engine::Controller {
 public:
  void bind(engine::Fields& fields) override { fields.flag("hideOnCreate", hideOnCreate); }
  void on_create() override {
    if (hideOnCreate) node().hide();
  }

  bool hideOnCreate = false;
};

}  // namespace bv
