#pragma once
// The language row of the settings pop-up: its button shows the language the game speaks, and a
// press takes the next one (English, Deutsch, Español, then English again). The choice is
// kept in the preference store ("Language") and wins over the setting and the system's at the
// next start; the shown screens' own texts change at once (i18n/messages.h).
#include "engine/connection.h"
#include "engine/controller.h"
#include "engine/fields.h"

namespace bv {

class LanguageChoice : public engine::Controller {
 public:
  void bind(engine::Fields& fields) override;
  void on_create() override;
  void on_show() override;

  void Next();

 private:
  void show_name();

  engine::NodeRef button;
  engine::NodeRef label;
  engine::Connection click_;
};

}  // namespace bv
