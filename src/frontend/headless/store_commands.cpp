// Commands that read what a run leaves behind: pref, expect-pref, shot.
#include <optional>

#include "engine/prefs.h"
#include "frontend/headless/script_driver.h"

namespace bv::frontend::headless {

namespace {

// The stored value as text (an integer or a string as stored), or none when the key is absent.
std::optional<std::string> stored(const engine::Prefs& prefs, const std::string& key) {
  if (!prefs.has_key(key)) return std::nullopt;
  if (auto s = prefs.find_string(key)) return s;
  return std::to_string(prefs.get_int(key));
}

std::string pref(ScriptDriver& d, ScriptArgs& args) {
  const auto key = args.word();
  if (!key || !args.empty()) return "needs one key (pref KEY)";
  if (!d.prefs()) return *key + ": this run has no preference store";
  d.print(stored(*d.prefs(), *key).value_or("absent"));
  return {};
}

std::string expect_pref(ScriptDriver& d, ScriptArgs& args) {
  const auto key = args.word();
  if (!key) return "needs a key and a value (expect-pref KEY VALUE)";
  if (!d.prefs()) return *key + ": this run has no preference store";
  const std::string want = args.rest();
  const std::string was = stored(*d.prefs(), *key).value_or("absent");
  if (was == want) return {};
  return *key + ": expected \"" + want + "\" but was \"" + was + "\"";
}

std::string shot(ScriptDriver& d, ScriptArgs& args) {
  const auto file = args.word();
  if (!file || !args.empty()) return "needs one file name (shot FILE)";
  if (!d.shot()) return *file + ": this run cannot render screenshots";
  const std::string error = d.shot()(*file);
  return error.empty() ? std::string{} : *file + ": " + error;
}

}  // namespace

void add_store_commands(ScriptDriver& driver) {
  driver.add("pref", pref);
  driver.add("expect-pref", expect_pref);
  driver.add("shot", shot);
}

}  // namespace bv::frontend::headless
