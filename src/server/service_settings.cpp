/*
 * Turns a flat JSON object into ServiceSettings. Small typed readers share one rule: a missing or
 * null key keeps the default, and a value of the wrong type or out of range throws
 * std::invalid_argument naming the key. The defaults come from a freshly made ServiceSettings, so
 * they are stated in one place. The file also finds the content folder, which the service does
 * later, when it loads the pack.
 */
#include "server/service_settings.h"

#include <limits>
#include <stdexcept>

namespace bv::server {
namespace {

using nlohmann::json;

// An empty string counts as a given value and replaces the default.
std::string read_string(const json& settings, const char* key, std::string fallback) {
  const auto it = settings.find(key);
  if (it == settings.end() || it->is_null()) return fallback;
  if (!it->is_string()) throw std::invalid_argument(std::string("setting \"") + key + "\" must be a string");
  return it->get<std::string>();
}

// Both limits are allowed values. The fallback is returned without a range check, and hi must not
// be negative because it is compared as unsigned below.
std::int64_t read_integer(const json& settings, const char* key, std::int64_t fallback, std::int64_t lo,
                          std::int64_t hi) {
  const auto it = settings.find(key);
  if (it == settings.end() || it->is_null()) return fallback;
  // A number written with a fraction, such as 5.0, is refused even when it is whole.
  if (!it->is_number_integer()) throw std::invalid_argument(std::string("setting \"") + key + "\" must be an integer");
  // The JSON library keeps large positive numbers as unsigned 64-bit. Reading 18446744073709551615
  // as signed would give -1 and a misleading check, so values above hi are turned away before the
  // conversion.
  if (it->is_number_unsigned() && it->get<std::uint64_t>() > static_cast<std::uint64_t>(hi)) {
    throw std::invalid_argument(std::string("setting \"") + key + "\" is out of range");
  }
  const auto value = it->get<std::int64_t>();
  if (value < lo || value > hi) {
    throw std::invalid_argument(std::string("setting \"") + key + "\" must be from " + std::to_string(lo) + " to " +
                                std::to_string(hi));
  }
  return value;
}

// One item that is not a string refuses the whole list. An empty list is valid and replaces the
// default.
std::vector<std::string> read_strings(const json& settings, const char* key, std::vector<std::string> fallback) {
  const auto it = settings.find(key);
  if (it == settings.end() || it->is_null()) return fallback;
  const auto wrong = std::invalid_argument(std::string("setting \"") + key + "\" must be a list of strings");
  if (!it->is_array()) throw wrong;
  std::vector<std::string> out;
  for (const auto& item : *it) {
    if (!item.is_string()) throw wrong;
    out.push_back(item.get<std::string>());
  }
  return out;
}

// Takes just JSON true and false; 0, 1 and "true" are refused.
bool read_bool(const json& settings, const char* key, bool fallback) {
  const auto it = settings.find(key);
  if (it == settings.end() || it->is_null()) return fallback;
  if (!it->is_boolean()) throw std::invalid_argument(std::string("setting \"") + key + "\" must be true or false");
  return it->get<bool>();
}

}  // namespace

// Places each default path at its endpoint's enum value, the same index the settings reader uses,
// so the order of the endpoint table does not matter.
std::array<std::string, protocol::endpoint_count> ServiceSettings::default_endpoint_paths() {
  std::array<std::string, protocol::endpoint_count> paths;
  for (const auto& info : protocol::endpoints()) {
    paths[static_cast<std::size_t>(info.endpoint)] = std::string(info.default_path);
  }
  return paths;
}

// Keys are looked up whole, dot included: "service.port" is one key of the top object, not a
// "port" inside "service". Unknown keys are ignored.
ServiceSettings service_settings_from_json(const json& flat) {
  if (!flat.is_object()) throw std::invalid_argument("settings must be a JSON object");
  // The upper limit for values held in 32 bits, so the narrowing casts below cannot lose anything.
  // It also bounds several wider fields.
  constexpr std::int64_t int32_max = std::numeric_limits<std::int32_t>::max();
  ServiceSettings s;
  s.bind = read_string(flat, "service.bind", s.bind);
  s.port = static_cast<int>(read_integer(flat, "service.port", s.port, 0, 65535));
  s.public_address = read_string(flat, "service.public_address", s.public_address);
  s.content_dir = read_string(flat, "service.content_dir", s.content_dir.string());
  s.data_dir = read_string(flat, "service.data_dir", s.data_dir.string());
  s.starting_coins = static_cast<std::int32_t>(read_integer(flat, "service.starting_coins", s.starting_coins, 0, int32_max));
  s.level_award = static_cast<std::int32_t>(read_integer(flat, "service.level_award", s.level_award, 0, int32_max));
  s.time_zone = read_string(flat, "service.time_zone", s.time_zone);
  s.vip_cooldown_s = read_integer(flat, "service.vip_cooldown_s", s.vip_cooldown_s, 0, int32_max);
  s.min_seconds_per_question = static_cast<std::int32_t>(
      read_integer(flat, "service.min_seconds_per_question", s.min_seconds_per_question, 0, 3600));
  s.completion_burst = static_cast<std::int32_t>(read_integer(flat, "service.completion_burst", s.completion_burst, 0, 100000));
  s.completion_interval_s = read_integer(flat, "service.completion_interval_s", s.completion_interval_s, 0, 86400);
  s.quarantine_reports =
      static_cast<std::int32_t>(read_integer(flat, "service.quarantine_reports", s.quarantine_reports, 0, int32_max));
  s.quarantine_check_s = read_integer(flat, "service.quarantine_check_s", s.quarantine_check_s, 0, 3600);
  s.session_idle_s = read_integer(flat, "service.session_idle_s", s.session_idle_s, 1, int32_max);
  s.max_sessions = static_cast<std::size_t>(
      read_integer(flat, "service.max_sessions", static_cast<std::int64_t>(s.max_sessions), 1, int32_max));
  s.account_limit = static_cast<std::int32_t>(read_integer(flat, "service.account_limit", s.account_limit, 0, int32_max));
  s.account_window_s = read_integer(flat, "service.account_window_s", s.account_window_s, 1, int32_max);
  s.max_body_bytes = static_cast<std::size_t>(
      read_integer(flat, "service.max_body_bytes", static_cast<std::int64_t>(s.max_body_bytes), 1, int32_max));
  // Here 0 is accepted, while workers must be at least 1.
  s.threads = static_cast<int>(read_integer(flat, "service.threads", s.threads, 0, 1024));
  s.workers = static_cast<int>(read_integer(flat, "service.workers", s.workers, 1, 1024));
  s.access_log = read_bool(flat, "service.access_log", s.access_log);
  s.store_url = read_string(flat, "store.url", s.store_url);
  s.store_pool_size = static_cast<int>(read_integer(flat, "store.pool_size", s.store_pool_size, 1, 1024));
  s.sessions = read_string(flat, "service.sessions", s.sessions);
  s.trusted_proxies = read_strings(flat, "service.trusted_proxies", s.trusted_proxies);
  // Checked after reading, so a default passes through the same test. Empty is accepted as well as
  // the two names.
  if (!s.sessions.empty() && s.sessions != "memory" && s.sessions != "store") {
    throw std::invalid_argument("setting \"service.sessions\" must be \"memory\" or \"store\"");
  }
  // The default passes through whole seconds on its way in and out, so any part of a second in it
  // would be dropped.
  s.drain_time = std::chrono::seconds(read_integer(
      flat, "service.drain_s", std::chrono::duration_cast<std::chrono::seconds>(s.drain_time).count(), 0, 3600));
  s.manifest_path = read_string(flat, "service.manifest_path", s.manifest_path);
  s.play_dir = read_string(flat, "service.play_dir", s.play_dir.string());
  // Each endpoint names its own key and falls back to its default path. Only the type is checked
  // here; whether paths are plain and distinct is checked when the core opens.
  for (const auto& info : protocol::endpoints()) {
    auto& path = s.endpoint_paths[static_cast<std::size_t>(info.endpoint)];
    path = read_string(flat, std::string(info.setting).c_str(), path);
  }
  return s;
}

// Tries a relative folder from the working directory first, then under the source root, so a
// program started elsewhere can still find the source tree's pack. An absolute path is returned
// without a look at the disk. When neither place has the folder, the path comes back as given,
// leaving the caller to deal with it.
std::filesystem::path resolve_content_dir(const std::filesystem::path& dir) {
  // The error-code form of exists keeps a failed lookup from throwing; it counts as not found.
  std::error_code ec;
  if (dir.is_absolute() || std::filesystem::exists(dir, ec)) return dir;
  const std::filesystem::path in_source = std::filesystem::path(BV_SOURCE_ROOT) / dir;
  return std::filesystem::exists(in_source, ec) ? in_source : dir;
}

}  // namespace bv::server
