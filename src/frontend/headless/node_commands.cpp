// Commands that look at, press or scroll nodes: tap, scroll, text, expect-text, expect-shown,
// expect-hidden, dump.
#include "engine/scene.h"
#include "engine/scroll.h"
#include "frontend/headless/node_dump.h"
#include "frontend/headless/script_driver.h"
#include "frontend/headless/tap_aim.h"

namespace bv::frontend::headless {

namespace {

std::string tap(ScriptDriver& d, ScriptArgs& args) {
  std::string path, error;
  engine::Node* n = node_arg(d, args, path, error);
  if (!n) return error;
  const TapAim aim = aim_tap(d.scene(), *n);
  if (!aim.problem.empty()) return path + ": " + aim.problem;
  d.scene().tap(aim.point);
  d.runner().frames(1);
  return {};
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

void add_node_commands(ScriptDriver& driver) {
  driver.add("tap", tap);
  driver.add("scroll", scroll);
  driver.add("text", text);
  driver.add("expect-text", expect_text);
  driver.add("expect-shown", expect_shown);
  driver.add("expect-hidden", expect_hidden);
  driver.add("dump", dump);
}

}  // namespace bv::frontend::headless
