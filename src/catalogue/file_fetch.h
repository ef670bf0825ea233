#pragma once
// One file of the bulk pre-download, as a task of the routine that awaits it: true when the
// file is there afterwards (it was already, or it has been fetched and stored), false when it
// failed, after an error line "<path> :-> <why>". The routine owns the transfer.
#include <filesystem>
#include <string>

#include "engine/routine.h"

namespace bv::engine {
class Scene;
}

namespace bv::catalogue {

// Fetches `url` into <data folder>/<folder>/<name> unless the file is there; a name that would
// leave the data folder is refused (manifest_file.h).
[[nodiscard]] engine::Task<bool> fetch_file(engine::Scene& scene, std::filesystem::path data_folder, std::string url,
                                            std::string folder, std::string name);

}  // namespace bv::catalogue
