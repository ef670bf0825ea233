#pragma once
// The build's settings: one flat JSON object shipped in config/settings.json, overridden by a
// settings file given on the command line, by BRAINVALE_<KEY> environment variables (dots and
// dashes become underscores, upper case) and by explicit command-line values, in that order.
#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

namespace bv::platform {

class SettingsError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class Settings {
 public:
  Settings() : values_(nlohmann::json::object()) {}
  explicit Settings(nlohmann::json values);

  // Reads a flat JSON object; throws SettingsError naming the file on any fault.
  static Settings load(const std::filesystem::path& file);
  // Values of `file` replace those here (keys it does not name keep their value).
  void merge_file(const std::filesystem::path& file);
  // BRAINVALE_APILINK=... overrides "APILink", BRAINVALE_HTTP_STALL_TIMEOUT_S=... "http.stall_timeout_s".
  void merge_environment(char** environ_list);
  void set(const std::string& key, nlohmann::json value, std::string source = "the command line") {
    values_[key] = std::move(value);
    sources_[key] = std::move(source);
  }

  [[nodiscard]] bool has(std::string_view key) const { return values_.contains(key); }
  // Typed reads give the fallback for a missing key and throw SettingsError, naming the key and
  // the file it came from, for a value of the wrong type.
  [[nodiscard]] std::string get_string(std::string_view key, std::string_view fallback = {}) const;
  [[nodiscard]] std::int64_t get_int(std::string_view key, std::int64_t fallback = 0) const;
  [[nodiscard]] double get_double(std::string_view key, double fallback = 0) const;
  [[nodiscard]] bool get_bool(std::string_view key, bool fallback = false) const;
  // A list of texts; a missing key gives an empty list.
  [[nodiscard]] std::vector<std::string> get_string_list(std::string_view key) const;
  [[nodiscard]] const nlohmann::json& values() const { return values_; }

 private:
  [[noreturn]] void wrong_type(std::string_view key, const char* expected) const;

  nlohmann::json values_;
  std::map<std::string, std::string, std::less<>> sources_;
};

}  // namespace bv::platform
