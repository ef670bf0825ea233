/*
 * Reads a script line by line, finds each command's handler by its first word and passes it the
 * remaining arguments. Handlers report failure as text, with an empty string for success; that
 * text gains the command's name in execute and the line number in run_line, and run stops at the
 * first failure. Handlers get the driver itself, through which they reach the runner, scene,
 * output and preferences.
 */
#include "frontend/headless/script_driver.h"

#include <exception>
#include <istream>
#include <ostream>

#include "engine/scene.h"

namespace bv::frontend::headless {

namespace {

std::string_view trim(std::string_view s) {
  // '\r' is included because getline leaves it at the end of lines from files with Windows line
  // endings.
  const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
  while (!s.empty() && blank(s.front())) s.remove_prefix(1);
  while (!s.empty() && blank(s.back())) s.remove_suffix(1);
  return s;
}

}  // namespace

std::string ScriptResult::describe(std::string_view source) const {
  if (ok) return "ok";
  return std::string(source) + ":" + std::to_string(line) + ": " + message;
}

ScriptDriver::ScriptDriver(HeadlessRunner& runner, std::ostream& out, engine::Prefs* prefs, ShotFunction shot)
    : runner_(runner), out_(out), prefs_(prefs), shot_(std::move(shot)) {
  // The built-ins go in first, so a later add under the same name replaces one.
  add_run_commands(*this);
  add_focus_commands(*this);
  add_node_commands(*this);
  add_store_commands(*this);
}

void ScriptDriver::add(std::string name, Command command) { commands_[std::move(name)] = std::move(command); }

void ScriptDriver::print(std::string_view line) const { out_ << line << '\n' << std::flush; }

ScriptResult ScriptDriver::run(std::istream& in) {
  std::string line;
  int number = 0;
  while (std::getline(in, line)) {
    ++number;
    ScriptResult r = run_line(line, number);
    if (!r.ok) return r;
  }
  // getline ends the loop the same way at the end of the file and on a read error; only bad()
  // tells them apart. The line that failed was not counted, hence the + 1.
  if (in.bad()) return {false, number + 1, "the script could not be read"};
  return {};
}

ScriptResult ScriptDriver::run_line(std::string_view line, int line_number) {
  const std::string error = execute(line);
  if (error.empty()) return {};
  return {false, line_number, error};
}

std::string ScriptDriver::execute(std::string_view raw) {
  const std::string_view line = trim(raw);
  if (line.empty() || line.front() == '#') return {};
  scene().log().debug("Script : " + std::string(line));
  ScriptArgs args(line);
  // word() has a value here: the line is trimmed and not empty, so it starts with a non-blank.
  const std::string name = *args.word();
  const auto it = commands_.find(name);
  if (it == commands_.end()) return "unknown command \"" + name + "\"";
  std::string error;
  try {
    error = it->second(*this, args);
  } catch (const std::exception& e) {
    // A failure inside the game while a command ran fails that line, not the whole process.
    error = std::string("failed: ") + e.what();
  }
  if (error.empty()) return {};
  return name + " " + error;
}

engine::Node* node_arg(ScriptDriver& driver, ScriptArgs& args, std::string& path, std::string& error) {
  auto w = args.word();
  if (!w || w->empty()) {
    error = "needs a node path";
    return nullptr;
  }
  // The path is stored before the lookup, so the caller has it for its messages even when no node
  // is found.
  path = *w;
  engine::Node* n = driver.scene().find(path);
  if (!n) error = path + ": no such node";
  return n;
}

}  // namespace bv::frontend::headless
