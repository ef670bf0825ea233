#include "platform/settings/settings.h"

#include <cctype>
#include <fstream>

namespace bv::platform {

namespace {

nlohmann::json read_object(const std::filesystem::path& file) {
  std::ifstream in(file);
  if (!in) throw SettingsError("settings: cannot read " + file.string());
  nlohmann::json doc = nlohmann::json::parse(in, nullptr, false);
  if (doc.is_discarded()) throw SettingsError("settings: " + file.string() + " is not valid JSON");
  if (!doc.is_object()) throw SettingsError("settings: " + file.string() + " must hold one JSON object");
  return doc;
}

std::string env_name(const std::string& key) {
  std::string out = "BRAINVALE_";
  for (char c : key) out += std::isalnum(static_cast<unsigned char>(c)) ? static_cast<char>(std::toupper(static_cast<unsigned char>(c))) : '_';
  return out;
}

// An environment value keeps the type of the value it replaces.
nlohmann::json typed_like(const nlohmann::json& old, const std::string& text) {
  if (old.is_number() || old.is_boolean()) {
    nlohmann::json parsed = nlohmann::json::parse(text, nullptr, false);
    if (!parsed.is_discarded() && (parsed.is_number() || parsed.is_boolean())) return parsed;
  }
  return text;
}

}  // namespace

Settings::Settings(nlohmann::json values) : values_(std::move(values)) {
  if (!values_.is_object()) values_ = nlohmann::json::object();
}

Settings Settings::load(const std::filesystem::path& file) { return Settings(read_object(file)); }

void Settings::merge_file(const std::filesystem::path& file) {
  const nlohmann::json extra = read_object(file);
  for (const auto& [key, value] : extra.items()) values_[key] = value;
}

void Settings::merge_environment(char** environ_list) {
  if (environ_list == nullptr) return;
  for (auto& [key, value] : values_.items()) {
    const std::string name = env_name(key) + "=";
    for (char** e = environ_list; *e != nullptr; ++e) {
      if (std::string_view(*e).starts_with(name)) value = typed_like(value, std::string(*e + name.size()));
    }
  }
}

std::string Settings::get_string(std::string_view key, std::string_view fallback) const {
  const auto it = values_.find(key);
  return it != values_.end() && it->is_string() ? it->get<std::string>() : std::string(fallback);
}

std::int64_t Settings::get_int(std::string_view key, std::int64_t fallback) const {
  const auto it = values_.find(key);
  return it != values_.end() && it->is_number() ? it->get<std::int64_t>() : fallback;
}

double Settings::get_double(std::string_view key, double fallback) const {
  const auto it = values_.find(key);
  return it != values_.end() && it->is_number() ? it->get<double>() : fallback;
}

bool Settings::get_bool(std::string_view key, bool fallback) const {
  const auto it = values_.find(key);
  return it != values_.end() && it->is_boolean() ? it->get<bool>() : fallback;
}

}  // namespace bv::platform
