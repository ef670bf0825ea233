#pragma once
// The share card captured by the screenshot share: the game's logo, a line of text and the
// store page, whose address (the setting "store_page") is filled in each time the card shows.
#include "engine/controller.h"
#include "engine/fields.h"

namespace bv {

class ShareCard : public engine::Controller {
 public:
  void bind(engine::Fields& fields) override { fields.ref("storeText", storeText, engine::Has::text); }
  void on_show() override;

  engine::NodeRef storeText;
};

}  // namespace bv
