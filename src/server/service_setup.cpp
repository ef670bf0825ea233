/*
 * Builds the service's settings in layers: the defaults of the struct, then the JSON settings
 * file, then the command line's flags, a later layer overriding an earlier one. The environment is
 * asked for a data folder last, once the other layers have left it empty.
 */
#include "server/service_setup.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <stdexcept>

#include <nlohmann/json.hpp>

namespace bv::server {
namespace {

namespace fs = std::filesystem;

fs::path default_data_dir() {
  // An empty variable counts as unset: with XDG_DATA_HOME="" and HOME=/home/u the result is
  // /home/u/.local/share/brainvale/service.
  if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) return fs::path(xdg) / "brainvale" / "service";
  if (const char* home = std::getenv("HOME"); home && *home) {
    return fs::path(home) / ".local" / "share" / "brainvale" / "service";
  }
  return fs::path("brainvale-service-data");
}

nlohmann::json read_settings(const ServiceCommand& command) {
  const bool given = command.settings_file.has_value();
  fs::path file = given ? fs::path(*command.settings_file) : fs::path("config/settings.json");
  // Just the default path falls back to the source tree; a path given by the caller is used as it
  // stands.
  if (!given && !fs::exists(file)) file = fs::path(BV_SOURCE_ROOT) / file;
  std::ifstream in(file);
  if (!in) {
    if (given) throw std::runtime_error("cannot read settings file " + file.string());
    // Without the default file the service still starts: an empty object overrides no setting.
    return nlohmann::json::object();
  }
  try {
    return nlohmann::json::parse(in);
  } catch (const nlohmann::json::parse_error& e) {
    throw std::runtime_error("settings file " + file.string() + ": " + e.what());
  }
}

}  // namespace

ServiceSettings settings_for(const ServiceCommand& command) {
  ServiceSettings s = service_settings_from_json(read_settings(command));
  if (command.port) s.port = *command.port;
  if (command.bind) s.bind = *command.bind;
  if (command.content_dir) s.content_dir = *command.content_dir;
  if (command.data_dir) s.data_dir = *command.data_dir;
  if (command.play_dir) s.play_dir = *command.play_dir;
  if (s.data_dir.empty()) s.data_dir = default_data_dir();
  return s;
}

}  // namespace bv::server
