/*
 * Takes the store address from the settings service on show; without that service the label keeps
 * its text.
 */
#include "shell/share_card.h"

#include "engine/node.h"
#include "engine/scene.h"
#include "platform/settings/settings.h"

namespace bv {

void ShareCard::on_show() {
  const auto* settings = scene().services().get<platform::Settings>();
  if (settings) storeText->text->text = settings->get_string("store_page");
}

}  // namespace bv
