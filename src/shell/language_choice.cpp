/*
 * Steps through the listed languages, one for each press of the button. The press plays its
 * animation and Next() runs when that is done, switching the messages, storing the code and
 * renewing the label.
 */
#include "shell/language_choice.h"

#include <algorithm>

#include "engine/node.h"
#include "engine/prefs.h"
#include "engine/scene.h"
#include "i18n/language.h"
#include "i18n/messages.h"
#include "service/pp_manager.h"
#include "shell/director.h"

namespace bv {

void LanguageChoice::bind(engine::Fields& fields) {
  fields.ref("button", button, engine::Has::button);
  fields.ref("label", label, engine::Has::text);
}

void LanguageChoice::on_create() {
  click_ = button->button->on_click.attach([this] { Director::ButtonAnimation(button.lock(), [this] { Next(); }); });
}

void LanguageChoice::on_show() { show_name(); }

void LanguageChoice::Next() {
  auto* messages = scene().services().get<i18n::Messages>();
  if (!messages) return;
  const auto all = i18n::languages();
  const auto at = std::find_if(all.begin(), all.end(), [&](const i18n::Language& l) { return l.code == messages->language(); });
  // The last language and one that is not listed both lead to the first: with three entries, index
  // 2 goes to index 0. The end is tested first, since `at + 1` is not valid there.
  const auto next = at == all.end() || at + 1 == all.end() ? all.begin() : at + 1;
  messages->switch_to(std::string(next->code), scene().root());
  if (engine::Prefs* prefs = PPManager::Store(scene())) prefs->set_string(i18n::Messages::kChosenKey, next->code);
  scene().log().info("Language : " + std::string(next->code));
  show_name();
}

void LanguageChoice::show_name() {
  const auto* messages = scene().services().get<i18n::Messages>();
  const std::string code = messages ? messages->language() : "en";
  for (const auto& l : i18n::languages())
    if (l.code == code) label->text->text = std::string(l.name);
}

}  // namespace bv
