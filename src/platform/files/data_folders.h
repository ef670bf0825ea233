#pragma once
// The game's own folders, put into the scene's services by the app: the persistent data folder
// (preferences, the picture cache, downloaded pictures) and the cache folder for temporary files.
#include <filesystem>

namespace bv::platform {

struct DataFolders {
  std::filesystem::path data;
  std::filesystem::path cache;
};

}  // namespace bv::platform
