// Commands of the keyboard: key, expect-focus, tab-to, tab-to-text.
#include <algorithm>

#include "engine/focus.h"
#include "engine/key_names.h"
#include "engine/scene.h"
#include "frontend/headless/script_driver.h"

namespace bv::frontend::headless {

namespace {

// Gives the word none when no ring is shown, so expect-focus can compare it like a path.
std::string focus_path(engine::Scene& scene) {
  const engine::Node* ring = scene.input().focus().ring();
  return ring ? ring->path() : "none";
}

void press(ScriptDriver& d, const std::string& name) {
  // The back key is queued as a release through a call of its own; other names go in as key names.
  if (name == "back") d.scene().input().queue_back_key_release();
  else d.scene().input().queue_key(name);
  // Input is only queued above; this frame lets the scene act on it before the command goes on to
  // look at the focus.
  d.runner().frames(1);
}

std::string key(ScriptDriver& d, ScriptArgs& args) {
  const auto which = args.word();
  if (!which || !args.empty() || (*which != "back" && !engine::is_key_name(*which)))
    return "needs one key: back, tab, shift+tab, up, down, left, right, enter, space, backspace, a letter, a digit "
           "or ctrl+ and a letter";
  press(d, *which);
  return {};
}

std::string expect_focus(ScriptDriver& d, ScriptArgs& args) {
  const auto path = args.word();
  if (!path || !args.empty()) return "needs a node path or none (expect-focus PATH|none)";
  const std::string now = focus_path(d.scene());
  return now == *path ? std::string{} : "expected the focus on " + *path + " but it is on " + now;
}

// Presses Tab until `reached` holds, at most once round the screen's buttons and once more.
template <class Reached>
bool tab_until(ScriptDriver& d, Reached reached) {
  // With three buttons this is 4, so the loop below checks and presses up to five times.
  const std::size_t most = engine::focus_order(d.scene().root()).size() + 1;
  for (std::size_t i = 0; i <= most; ++i) {
    // Without a ring focus_path gives "none", so tab-to none would otherwise succeed before the
    // first press.
    if (d.scene().input().focus().ring() && reached()) return true;
    press(d, "tab");
  }
  // The loop ends on a press, so its outcome still has to be checked here.
  return reached();
}

std::string tab_to(ScriptDriver& d, ScriptArgs& args) {
  const auto path = args.word();
  if (!path || !args.empty()) return "needs a node path (tab-to PATH)";
  if (tab_until(d, [&] { return focus_path(d.scene()) == *path; })) return {};
  return *path + ": Tab never reached it (the focus is on " + focus_path(d.scene()) + ")";
}

// The answers move about between plays; a player reads them, a script finds one by its text.
std::string tab_to_text(ScriptDriver& d, ScriptArgs& args) {
  const auto path = args.word();
  // Takes what follows the path, so the text may hold spaces.
  const std::string want = args.rest();
  if (!path || want.empty()) return "needs a node path and a text (tab-to-text PATH TEXT)";
  const auto carries = [&] {
    const engine::Node* f = d.scene().input().focus().ring();
    // The slash keeps siblings apart: for Menu/A, the node Menu/A/B counts but Menu/AB does not.
    if (!f || (f->path() != *path && !f->path().starts_with(*path + "/"))) return false;
    std::vector<std::string> texts;
    carried_texts(*f, texts);
    // One label must equal the wanted text in full; a part of it is no match.
    return std::find(texts.begin(), texts.end(), want) != texts.end();
  };
  if (tab_until(d, carries)) return {};
  return *path + " " + want + ": Tab never reached a button below it that reads so (the focus is on " +
         focus_path(d.scene()) + ")";
}

}  // namespace

void add_focus_commands(ScriptDriver& driver) {
  driver.add("key", key);
  driver.add("expect-focus", expect_focus);
  driver.add("tab-to", tab_to);
  driver.add("tab-to-text", tab_to_text);
}

}  // namespace bv::frontend::headless
