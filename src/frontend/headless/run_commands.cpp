// Commands that move time and input: frames, advance, wait, until, until-text, log.
#include <chrono>
#include <sstream>

#include "engine/scene.h"
#include "frontend/headless/script_driver.h"

namespace bv::frontend::headless {

namespace {

// In seconds. until falls back to it when TIMEOUT_S is left out; until-text has no such argument
// and uses it each time.
constexpr double kDefaultUntilTimeout = 10.0;

std::string frames(ScriptDriver& d, ScriptArgs& args) {
  const auto w = args.word();
  // A missing word and an unreadable one both end as nullopt, so one message covers both. "frames
  // 3 4" still holds " 4" after the count and is refused before a frame runs.
  const auto n = w ? parse_count(*w) : std::nullopt;
  if (!n || !args.empty()) return "needs a count of frames (frames N)";
  d.runner().frames(*n);
  return {};
}

std::string advance(ScriptDriver& d, ScriptArgs& args) {
  const auto w = args.word();
  const auto s = w ? parse_seconds(*w) : std::nullopt;
  if (!s || !args.empty()) return "needs a number of seconds (advance SECONDS)";
  d.runner().advance(*s);
  return {};
}

// Frames for a span of wall-clock time, whatever the clock: for runs that must give real
// transfers (and real-time waits) their time.
std::string wait(ScriptDriver& d, ScriptArgs& args) {
  const auto w = args.word();
  const auto s = w ? parse_seconds(*w) : std::nullopt;
  if (!s || !args.empty()) return "needs a number of seconds (wait SECONDS)";
  // The condition is never true, so run_until can end only by its time-out, which is the wait
  // itself. A wait of 0 succeeds without running a frame.
  if (*s > 0) d.runner().run_until([] { return false; }, std::chrono::duration<double>(*s));
  return {};
}

const char* state_of(const engine::Node* n) {
  if (!n) return "absent";
  return n->visible() ? "shown" : "hidden";
}

std::string until(ScriptDriver& d, ScriptArgs& args) {
  const auto path = args.word();
  const auto state = args.word();
  if (!path || !state || (*state != "shown" && *state != "hidden")) return "needs a node path and shown or hidden (until PATH shown|hidden [TIMEOUT_S])";
  double timeout = kDefaultUntilTimeout;
  // Unlike wait, a time-out of 0 is refused here.
  if (const auto t = args.word()) {
    const auto parsed = parse_seconds(*t);
    if (!parsed || *parsed <= 0) return *path + ": the time-out must be a positive number of seconds";
    timeout = *parsed;
  }
  if (!args.empty()) return *path + ": too many arguments";
  const bool want_shown = *state == "shown";
  engine::Scene& scene = d.scene();
  // The node is looked up again at each check, since frames that run in between may create or
  // remove it. A missing node counts as hidden, so "until X hidden" also succeeds once X is gone.
  const auto reached = [&] {
    const engine::Node* n = scene.find(*path);
    return want_shown ? (n && n->visible()) : (!n || !n->visible());
  };
  if (d.runner().run_until(reached, std::chrono::duration<double>(timeout))) return {};
  std::ostringstream msg;
  // The node is looked up once more, so the message tells a node that never came (absent) from one
  // that exists but is in the wrong state.
  msg << *path << " " << *state << ": timed out after " << timeout << " s (the node is " << state_of(scene.find(*path)) << ")";
  return msg.str();
}

// For a label that changes when an answer comes (a confirmation's amount, say).
std::string until_text(ScriptDriver& d, ScriptArgs& args) {
  const auto path = args.word();
  // Only the path is read as a word. The text is the rest of the line, so it may hold blanks
  // without quotes, and quotes typed around it count as part of the text.
  const std::string want = args.rest();
  if (!path || want.empty()) return "needs a node path and a text (until-text PATH TEXT)";
  engine::Scene& scene = d.scene();
  // Null both for a missing node and for a node without text. The pointer leads into the node
  // itself, so it is fetched afresh and not kept across frames.
  const auto text_of = [&]() -> const std::string* {
    const engine::Node* n = scene.find(*path);
    return n && n->text ? &n->text->text : nullptr;
  };
  if (d.runner().run_until([&] { return text_of() && *text_of() == want; },
                           std::chrono::duration<double>(kDefaultUntilTimeout)))
    return {};
  std::ostringstream msg;
  msg << *path << ": timed out after " << kDefaultUntilTimeout << " s waiting for \"" << want << "\" (";
  if (const std::string* now = text_of()) msg << "it reads \"" << *now << "\")";
  else msg << (scene.find(*path) ? "the node has no text)" : "there is no such node)");
  return msg.str();
}

std::string log(ScriptDriver& d, ScriptArgs& args) {
  // With no text this prints an empty line; log cannot fail by its arguments.
  d.print(args.rest());
  return {};
}

}  // namespace

void add_run_commands(ScriptDriver& driver) {
  driver.add("frames", frames);
  driver.add("advance", advance);
  driver.add("wait", wait);
  driver.add("until", until);
  driver.add("until-text", until_text);
  driver.add("log", log);
}

}  // namespace bv::frontend::headless
