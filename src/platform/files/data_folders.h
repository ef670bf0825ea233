#pragma once
// The game's own folders, put into the scene's services by the app: the persistent data folder
// (preferences, the picture cache, downloaded pictures), the cache folder for temporary files,
// and the folder of the game's shipped assets (read only).
#include <filesystem>

namespace bv::platform {

// Where the assets are when the "assets_dir" setting names no other folder: the source tree's.
inline std::filesystem::path default_assets_folder() { return std::filesystem::path(BV_SOURCE_ROOT) / "assets"; }

struct DataFolders {
  std::filesystem::path data;
  std::filesystem::path cache;
  std::filesystem::path assets = default_assets_folder();
};

}  // namespace bv::platform
