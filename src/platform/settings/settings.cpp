/*
 * Holds settings as one JSON object, plus a map from key to the place its value came from. Files
 * are merged through set(), which replaces both entries, and environment overrides are then
 * applied to the keys present. The typed getters check a value only when it is read, and use the
 * source map to say in the error where a bad value came from.
 */
#include "platform/settings/settings.h"

#include <cctype>
#include <fstream>

namespace bv::platform {

namespace {

nlohmann::json read_object(const std::filesystem::path& file) {
  std::ifstream in(file);
  if (!in) throw SettingsError("settings: cannot read " + file.string());
  // With exceptions turned off, a syntax error gives a discarded value, which the next check turns
  // into a SettingsError.
  nlohmann::json doc = nlohmann::json::parse(in, nullptr, false);
  if (doc.is_discarded()) throw SettingsError("settings: " + file.string() + " is not valid JSON");
  if (!doc.is_object()) throw SettingsError("settings: " + file.string() + " must hold one JSON object");
  return doc;
}

// Different keys can share a name: "a.b" and "a-b" both give BRAINVALE_A_B, and that variable then
// overrides both.
std::string env_name(const std::string& key) {
  std::string out = "BRAINVALE_";
  for (char c : key) out += std::isalnum(static_cast<unsigned char>(c)) ? static_cast<char>(std::toupper(static_cast<unsigned char>(c))) : '_';
  return out;
}

// An environment value keeps the type of the value it replaces.
nlohmann::json typed_like(const nlohmann::json& old, const std::string& text) {
  // Numbers and booleans may replace each other here, so "true" over 5 becomes true. Text that is
  // neither, such as "abc", falls through and is stored as a string, and a later get_int or
  // get_bool throws.
  if (old.is_number() || old.is_boolean()) {
    nlohmann::json parsed = nlohmann::json::parse(text, nullptr, false);
    if (!parsed.is_discarded() && (parsed.is_number() || parsed.is_boolean())) return parsed;
  }
  // A list is written as JSON (["a","b"]); a bare text is a list of that one text.
  if (old.is_array()) {
    nlohmann::json parsed = nlohmann::json::parse(text, nullptr, false);
    if (!parsed.is_discarded() && parsed.is_array()) return parsed;
    return nlohmann::json::array({text});
  }
  return text;
}

}  // namespace

Settings::Settings(nlohmann::json values) : values_(std::move(values)) {
  if (!values_.is_object()) values_ = nlohmann::json::object();
}

Settings Settings::load(const std::filesystem::path& file) {
  Settings s;
  s.merge_file(file);
  return s;
}

void Settings::merge_file(const std::filesystem::path& file) {
  const nlohmann::json extra = read_object(file);
  // Each value is replaced whole; a nested object or list is not merged with the old one.
  for (const auto& [key, value] : extra.items()) set(key, value, file.string());
}

void Settings::merge_environment(char** environ_list) {
  if (environ_list == nullptr) return;
  // Only keys already present are looked up, so files must be merged before this call for their
  // keys to be overridable.
  for (auto& [key, value] : values_.items()) {
    // The "=" stops a name from matching a longer one: BRAINVALE_HTTP= does not match
    // BRAINVALE_HTTP_PORT=80.
    const std::string name = env_name(key) + "=";
    for (char** e = environ_list; *e != nullptr; ++e) {
      if (std::string_view(*e).starts_with(name)) {
        value = typed_like(value, std::string(*e + name.size()));
        sources_[key] = "the environment (" + name.substr(0, name.size() - 1) + ")";
      }
    }
  }
}

// The key must exist, because its value is dereferenced for the message. Values given to the
// constructor have no recorded source and are reported as just "settings".
void Settings::wrong_type(std::string_view key, const char* expected) const {
  const auto source = sources_.find(key);
  const std::string where = source == sources_.end() ? "settings" : source->second;
  throw SettingsError("settings: " + where + ": \"" + std::string(key) + "\" must be " + expected + ", not " +
                      values_.find(key)->dump());
}

std::string Settings::get_string(std::string_view key, std::string_view fallback) const {
  const auto it = values_.find(key);
  if (it == values_.end()) return std::string(fallback);
  if (!it->is_string()) wrong_type(key, "a text");
  return it->get<std::string>();
}

std::int64_t Settings::get_int(std::string_view key, std::int64_t fallback) const {
  const auto it = values_.find(key);
  if (it == values_.end()) return fallback;
  // A number written as 3.0 is stored as floating point and is rejected here, while get_double
  // accepts 3 as well as 3.0.
  if (!it->is_number_integer()) wrong_type(key, "a whole number");
  return it->get<std::int64_t>();
}

double Settings::get_double(std::string_view key, double fallback) const {
  const auto it = values_.find(key);
  if (it == values_.end()) return fallback;
  if (!it->is_number()) wrong_type(key, "a number");
  return it->get<double>();
}

bool Settings::get_bool(std::string_view key, bool fallback) const {
  const auto it = values_.find(key);
  if (it == values_.end()) return fallback;
  if (!it->is_boolean()) wrong_type(key, "true or false");
  return it->get<bool>();
}

std::vector<std::string> Settings::get_string_list(std::string_view key) const {
  const auto it = values_.find(key);
  if (it == values_.end()) return {};
  if (!it->is_array()) wrong_type(key, "a list of texts");
  std::vector<std::string> out;
  for (const auto& item : *it) {
    // One item that is not a text rejects the whole list.
    if (!item.is_string()) wrong_type(key, "a list of texts");
    out.push_back(item.get<std::string>());
  }
  return out;
}

}  // namespace bv::platform
