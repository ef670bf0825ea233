#pragma once
// Where the game keeps its files: the desktop's data and cache folders, or one given folder.
#include <filesystem>
#include <optional>
#include <string>

namespace bv::app {

struct DataPaths {
  std::filesystem::path data;   // preferences, picture cache, device id, log, built-in service
  std::filesystem::path cache;  // temporary files (the shared screenshot)
};

// With `override_dir`, data is that folder and cache its "cache" subfolder. Otherwise the XDG
// base directories: $XDG_DATA_HOME/brainvale (~/.local/share/brainvale) and
// $XDG_CACHE_HOME/brainvale (~/.cache/brainvale). Both are created.
DataPaths resolve_data_paths(const std::optional<std::string>& override_dir);

}  // namespace bv::app
