#pragma once
// Drives a headless scene from a script: one command per line, blank lines and lines starting
// with "#" ignored. The first command that fails stops the script; the result names its line.
//
//   HeadlessRunner runner(scene, {.step = 1.0 / 60, .realtime = false});
//   ScriptDriver driver(runner, std::cout, &prefs, shot);
//   ScriptResult r = driver.run(file);
//   if (!r.ok) { std::cerr << r.describe("play.script") << '\n'; return 1; }
//
// Commands are a table of name -> handler; `add` adds one or replaces a built-in.
#include <functional>
#include <iosfwd>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "frontend/headless/headless_runner.h"
#include "frontend/headless/script_args.h"

namespace bv::engine {
class Node;
class Prefs;
}  // namespace bv::engine

namespace bv::frontend::headless {

// Saves a PNG of the current frame to `file`; returns an error text, empty on success.
using ShotFunction = std::function<std::string(const std::string& file)>;
// The faults of the shown labels under a node at the scene's text size, one a line (drawn by
// the owner, which has the fonts).
using LabelCheck = std::function<std::vector<std::string>(engine::Node& under)>;

struct ScriptResult {
  bool ok = true;
  int line = 0;  // the failing line, counted from 1
  std::string message;
  // "script:12: expect-text UI/x: expected "Play" but was "Start"" (or "ok").
  [[nodiscard]] std::string describe(std::string_view source = "script") const;
};

class ScriptDriver {
 public:
  // Runs one command; returns an error text, empty on success. The driver puts the command's
  // name before the text ("tap UI/x: is not shown").
  using Command = std::function<std::string(ScriptDriver& driver, ScriptArgs& args)>;

  ScriptDriver(HeadlessRunner& runner, std::ostream& out, engine::Prefs* prefs = nullptr, ShotFunction shot = {});

  void add(std::string name, Command command);
  [[nodiscard]] bool has(std::string_view name) const { return commands_.find(name) != commands_.end(); }

  ScriptResult run(std::istream& in);
  // Runs one line as if it were line `line_number` of a script.
  ScriptResult run_line(std::string_view line, int line_number = 1);

  [[nodiscard]] HeadlessRunner& runner() const { return runner_; }
  [[nodiscard]] engine::Scene& scene() const { return runner_.scene(); }
  [[nodiscard]] std::ostream& out() const { return out_; }
  [[nodiscard]] engine::Prefs* prefs() const { return prefs_; }
  [[nodiscard]] const ShotFunction& shot() const { return shot_; }
  void set_label_check(LabelCheck check) { label_check_ = std::move(check); }
  [[nodiscard]] const LabelCheck& label_check() const { return label_check_; }

  // Writes one line of output and flushes it, so readers of a pipe see it at once.
  void print(std::string_view line) const;

 private:
  std::string execute(std::string_view line);

  HeadlessRunner& runner_;
  std::ostream& out_;
  engine::Prefs* prefs_;
  ShotFunction shot_;
  LabelCheck label_check_;
  std::map<std::string, Command, std::less<>> commands_;
};

// The built-in commands, added by the driver's constructor.
void add_run_commands(ScriptDriver& driver);    // frames, advance, wait, until, until-text, log
void add_focus_commands(ScriptDriver& driver);  // key, expect-focus, tab-to, tab-to-text
void add_node_commands(ScriptDriver& driver);   // tap, tap-text, scroll, text, expect-text, expect-shown, expect-hidden, show, dump
void add_store_commands(ScriptDriver& driver);  // pref, expect-pref, set-pref, shot, expect-labels-fit

// The texts a node carries: its own, then its descendants', depth first.
void carried_texts(const engine::Node& n, std::vector<std::string>& texts);

// Reads a PATH argument and finds its node; sets `error` when the word or the node is missing.
engine::Node* node_arg(ScriptDriver& driver, ScriptArgs& args, std::string& path, std::string& error);

}  // namespace bv::frontend::headless
