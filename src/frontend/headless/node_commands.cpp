// Commands that look at, press, scroll or show nodes: tap, tap-text, scroll, text, expect-text,
// expect-shown, expect-hidden, show, dump.
#include <algorithm>
#include <string_view>
#include <vector>

#include "engine/scene.h"
#include "engine/scroll.h"
#include "frontend/headless/node_dump.h"
#include "frontend/headless/script_driver.h"
#include "frontend/headless/tap_aim.h"

namespace bv::frontend::headless {

namespace {

// Taps the node as a finger would and runs one frame; why it cannot, empty when it did.
std::string tap_node(ScriptDriver& d, engine::Node& node) {
  const TapAim aim = aim_tap(d.scene(), node);
  if (!aim.problem.empty()) return aim.problem;
  d.scene().tap(aim.point);
  d.runner().frames(1);
  return {};
}

std::string tap(ScriptDriver& d, ScriptArgs& args) {
  std::string path, error;
  engine::Node* n = node_arg(d, args, path, error);
  if (!n) return error;
  const std::string problem = tap_node(d, *n);
  return problem.empty() ? problem : path + ": " + problem;
}

struct ButtonSearch {
  engine::Node* match = nullptr;
  bool any_button = false;
  std::vector<std::string> seen;  // the texts of the shown buttons passed over, for the message
};

// Depth first in child order; a hidden node holds no shown button, so its subtree is skipped.
void find_button(engine::Node& n, std::string_view text, ButtonSearch& s) {
  if (s.match || !n.visible()) return;
  if (n.button) {
    s.any_button = true;
    std::vector<std::string> texts;
    carried_texts(n, texts);
    if (std::find(texts.begin(), texts.end(), text) != texts.end()) {
      s.match = &n;
      return;
    }
    s.seen.insert(s.seen.end(), texts.begin(), texts.end());
  }
  for (const auto& c : n.children()) find_button(*c, text, s);
}

std::string in_quotes(std::string_view s) { return std::string("\"").append(s).append("\""); }

std::string not_found(std::string_view text, const ButtonSearch& s) {
  std::string found;
  for (const auto& t : s.seen) found += (found.empty() ? "found " : ", ") + in_quotes(t);
  if (found.empty()) found = s.any_button ? "the shown buttons carry no text" : "found no shown button";
  return "no shown button reads " + in_quotes(text) + " (" + found + ")";
}

// Answer buttons move around between plays; a script that knows the answer finds it by its text.
std::string tap_text(ScriptDriver& d, ScriptArgs& args) {
  std::string path, error;
  engine::Node* n = node_arg(d, args, path, error);
  if (!n) return error;
  const std::string want = args.rest();
  if (want.empty()) return path + ": needs a text (tap-text PATH TEXT)";
  const std::string at = path + " " + want + ": ";
  if (std::string hidden = hidden_reason(*n); !hidden.empty()) return at + path + " " + hidden;
  ButtonSearch search;
  find_button(*n, want, search);
  if (!search.match) return at + not_found(want, search);
  const std::string problem = tap_node(d, *search.match);
  return problem.empty() ? problem : at + search.match->path() + " " + problem;
}

std::string scroll(ScriptDriver& d, ScriptArgs& args) {
  std::string path, error;
  engine::Node* n = node_arg(d, args, path, error);
  if (!n) return error;
  const auto w = args.word();
  const auto dy = w ? parse_number(*w) : std::nullopt;
  if (!dy || !args.empty()) return path + ": needs a distance in view units (scroll PATH DY)";
  if (std::string hidden = hidden_reason(*n); !hidden.empty()) return path + ": " + hidden;
  if (!n->scroll) return path + ": has no scroll widget";
  engine::scroll_by(*n, static_cast<float>(*dy));
  d.runner().frames(1);
  return {};
}

// The label at PATH, or an error.
const engine::Text* label_arg(ScriptDriver& d, ScriptArgs& args, std::string& path, std::string& error) {
  engine::Node* n = node_arg(d, args, path, error);
  if (!n) return nullptr;
  if (!n->text) error = path + ": has no text";
  return n->text ? &*n->text : nullptr;
}

std::string text(ScriptDriver& d, ScriptArgs& args) {
  std::string path, error;
  const engine::Text* t = label_arg(d, args, path, error);
  if (!t) return error;
  d.print(t->text);
  return {};
}

std::string expect_text(ScriptDriver& d, ScriptArgs& args) {
  std::string path, error;
  const engine::Text* t = label_arg(d, args, path, error);
  if (!t) return error;
  const std::string want = args.rest();
  if (t->text == want) return {};
  return path + ": expected \"" + want + "\" but was \"" + t->text + "\"";
}

std::string expect_shown(ScriptDriver& d, ScriptArgs& args) {
  const auto path = args.word();
  if (!path) return "needs a node path";
  const engine::Node* n = d.scene().find(*path);
  if (!n) return *path + ": no such node";
  return n->visible() ? std::string{} : *path + ": is hidden";
}

std::string expect_hidden(ScriptDriver& d, ScriptArgs& args) {
  const auto path = args.word();
  if (!path) return "needs a node path";
  const engine::Node* n = d.scene().find(*path);
  return n && n->visible() ? *path + ": is shown" : std::string{};
}

// For what the game shows for a moment only (the share card, in the frame it is captured).
std::string show(ScriptDriver& d, ScriptArgs& args) {
  std::string path, error;
  engine::Node* n = node_arg(d, args, path, error);
  if (!n) return error;
  n->show();
  d.runner().frames(1);
  return n->visible() ? std::string{} : path + ": is still hidden (an ancestor is hidden)";
}

std::string dump(ScriptDriver& d, ScriptArgs& args) {
  const engine::Node* n = &d.scene().root();
  if (!args.empty()) {
    std::string path, error;
    n = node_arg(d, args, path, error);
    if (!n) return error;
  }
  // Label texts come from the service; bytes that are not UTF-8 must not abort the dump.
  d.print(dump_node(*n).dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace));
  return {};
}

}  // namespace

void carried_texts(const engine::Node& n, std::vector<std::string>& texts) {
  if (n.destroying()) return;
  if (n.text) texts.push_back(n.text->text);
  for (const auto& c : n.children()) carried_texts(*c, texts);
}

void add_node_commands(ScriptDriver& driver) {
  driver.add("tap", tap);
  driver.add("tap-text", tap_text);
  driver.add("scroll", scroll);
  driver.add("text", text);
  driver.add("expect-text", expect_text);
  driver.add("expect-shown", expect_shown);
  driver.add("expect-hidden", expect_hidden);
  driver.add("show", show);
  driver.add("dump", dump);
}

}  // namespace bv::frontend::headless
