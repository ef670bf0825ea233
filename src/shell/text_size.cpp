/*
 * Steps the scene's text scale through kTextSizes and shows it as a percentage. The scene's scale
 * is what counts as the current size: Next reads it, sets the following one, saves that if there
 * is a preference store, and redraws the label.
 */
#include "shell/text_size.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/node.h"
#include "engine/prefs.h"
#include "engine/scene.h"
#include "service/pp_manager.h"
#include "shell/director.h"

namespace bv {

namespace {
bool known(int size) { return std::find(kTextSizes.begin(), kTextSizes.end(), size) != kTextSizes.end(); }
}  // namespace

int pick_text_size(int chosen, int setting) {
  if (known(chosen)) return chosen;
  return known(setting) ? setting : 100;
}

void TextSizeChoice::bind(engine::Fields& fields) {
  fields.ref("button", button, engine::Has::button);
  fields.ref("label", label, engine::Has::text);
}

void TextSizeChoice::on_create() {
  click_ = button->button->on_click.attach([this] { Director::ButtonAnimation(button.lock(), [this] { Next(); }); });
}

void TextSizeChoice::on_show() { show_size(); }

void TextSizeChoice::Next() {
  // Rounded because the scale is a float: 1.25 must give exactly 125 to be found in the list.
  const int now = static_cast<int>(std::lround(scene().text_scale() * 100));
  const auto at = std::find(kTextSizes.begin(), kTextSizes.end(), now);
  // The end test comes first, as `at + 1` is valid only for a size that was found. 150 and an
  // unlisted 110 both give 100.
  const int next = at == kTextSizes.end() || at + 1 == kTextSizes.end() ? kTextSizes.front() : *(at + 1);
  scene().set_text_scale(static_cast<float>(next) / 100.0f);
  if (engine::Prefs* prefs = PPManager::Store(scene())) prefs->set_int(kChosenKey, next);
  scene().log().info("TextSize : " + std::to_string(next));
  show_size();
}

void TextSizeChoice::show_size() {
  label->text->text = std::to_string(static_cast<int>(std::lround(scene().text_scale() * 100))) + " %";
}

}  // namespace bv
