/*
 * Shows a toast by setting the pill's text and starting a routine that hides it later. A shared
 * counter numbers the toasts.
 */
#include "platform/toast/scene_toasts.h"

#include "engine/node.h"
#include "engine/routine.h"

namespace bv::platform {

namespace {

// Hides the pill after the toast's time unless a newer toast came meanwhile.
engine::Routine hide_after(engine::Node& pill, std::shared_ptr<std::uint64_t> latest, std::uint64_t mine, double seconds) {
  co_await engine::seconds(seconds);
  // With toasts at 0 s and 1.5 s, the first routine wakes at 2 s, finds 2 instead of 1 and leaves
  // the pill for the second.
  if (*latest == mine) pill.hide();
}

}  // namespace

void SceneToasts::show(const std::string& text) {
  scene_.log().info("Toast : " + text);
  engine::Node* pill = scene_.find(path_);
  if (pill == nullptr) {
    scene_.log().warning("Toast : the scene has no " + path_);
    return;
  }
  if (engine::Node* label = pill->find("text"); label && label->text) label->text->text = text;
  pill->show();
  const std::uint64_t mine = ++*latest_;
  if (pill->visible()) pill->start(hide_after(*pill, latest_, mine, kShortToast));
}

}  // namespace bv::platform
