/*
 * Chooses the data and cache folders and makes sure both exist before returning them. Failures
 * surface as exceptions, either from a missing environment or from creating the folders.
 */
#include "app/data_paths.h"

#include <cstdlib>
#include <stdexcept>

namespace bv::app {

namespace {

namespace fs = std::filesystem;

fs::path xdg(const char* variable, const char* fallback_below_home) {
  // A relative or empty value is ignored, as the XDG rules ask, and the folder below HOME is used
  // instead.
  if (const char* v = std::getenv(variable); v != nullptr && *v == '/') return fs::path(v) / "brainvale";
  const char* home = std::getenv("HOME");
  if (home == nullptr || *home == '\0') throw std::runtime_error(std::string("neither ") + variable + " nor HOME is set; use --data-dir");
  return fs::path(home) / fallback_below_home / "brainvale";
}

}  // namespace

DataPaths resolve_data_paths(const std::optional<std::string>& override_dir) {
  DataPaths p;
  if (override_dir) {
    // Made absolute so that a later change of working directory does not move it: "save" given in
    // /tmp becomes /tmp/save, with its cache in /tmp/save/cache.
    p.data = fs::absolute(*override_dir);
    p.cache = p.data / "cache";
  } else {
    p.data = xdg("XDG_DATA_HOME", ".local/share");
    p.cache = xdg("XDG_CACHE_HOME", ".cache");
  }
  // Folders that already exist are left as they are.
  fs::create_directories(p.data);
  fs::create_directories(p.cache);
  return p;
}

}  // namespace bv::app
