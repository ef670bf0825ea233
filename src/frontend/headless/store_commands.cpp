// Commands on the preference store and the frame: pref, expect-pref, set-pref, shot.
#include <algorithm>
#include <charconv>
#include <cstdint>
#include <optional>
#include <string_view>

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

// An optional '-' and digits only, within the store's integer range.
std::optional<std::int32_t> whole_number(std::string_view s) {
  const std::string_view digits = s.starts_with('-') ? s.substr(1) : s;
  if (digits.empty() || !std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; })) return std::nullopt;
  std::int32_t v = 0;
  const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
  if (ec != std::errc{} || end != s.data() + s.size()) return std::nullopt;
  return v;
}

std::string set_pref(ScriptDriver& d, ScriptArgs& args) {
  const auto key = args.word();
  const std::string value = args.rest();
  if (!key || key->empty() || value.empty()) return "needs a key and a value (set-pref KEY VALUE)";
  engine::Prefs* prefs = d.prefs();
  if (!prefs) return *key + ": this run has no preference store";
  const auto number = whole_number(value);
  if (number) {
    prefs->set_int(*key, *number);
  } else {
    prefs->set_string(*key, value);
  }
  // The store logs a failed write and carries on; the script must not.
  const std::string want = number ? std::to_string(*number) : value;
  if (stored(*prefs, *key) != want) return *key + ": the preference store did not keep the value (see the log)";
  return {};
}

std::string shot(ScriptDriver& d, ScriptArgs& args) {
  const auto file = args.word();
  if (!file || !args.empty()) return "needs one file name (shot FILE)";
  if (!d.shot()) return *file + ": this run cannot render screenshots";
  const std::string error = d.shot()(*file);
  return error.empty() ? std::string{} : *file + ": " + error;
}

// The shown labels under PATH (the whole scene when left out) at the scene's text size.
std::string expect_labels_fit(ScriptDriver& d, ScriptArgs& args) {
  engine::Node* under = &d.scene().root();
  std::string path = "the scene";
  if (!args.empty()) {
    std::string error;
    under = node_arg(d, args, path, error);
    if (!under) return error;
  }
  if (!d.label_check()) return path + ": this run cannot lay out labels";
  const auto problems = d.label_check()(*under);
  if (problems.empty()) return {};
  std::string out = path + ": " + std::to_string(problems.size()) + " label fault(s):";
  for (const auto& p : problems) out += "\n  " + p;
  return out;
}

}  // namespace

void add_store_commands(ScriptDriver& driver) {
  driver.add("expect-labels-fit", expect_labels_fit);
  driver.add("pref", pref);
  driver.add("expect-pref", expect_pref);
  driver.add("set-pref", set_pref);
  driver.add("shot", shot);
}

}  // namespace bv::frontend::headless
