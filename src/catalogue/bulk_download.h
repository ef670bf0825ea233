#pragma once
// The bulk pre-download of the pictures a resource manifest lists, each stored under
// <data folder>/<folder name>/<file name>. It waits for the connectivity flag before the
// manifest and before each file, handles one list at a time in order, and counts every file
// it handled, stored or not, in the session's downloadCounter:
//   - a run of the manifest's first list ("mainCategory") that ends with the count at exactly
//     15 starts, at the same time, one run per folder of "subCategory", "openCard" and
//     "cardObject", and one of "background";
//   - every run that ends with the count at 600 or more raises DownloadSucess a second later.
// Its routines belong to the owner node (the always-shown Managers node).
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "engine/routine.h"
#include "service/protocol/manifest_records.h"

namespace bv::engine {
class Node;
}

namespace bv::catalogue {

using Manifest = protocol::WrapperEntity<protocol::MainCategoryEntity>;

class BulkDownload {
 public:
  // `owner` and `manifest` must outlive this; `manifest` receives the decoded manifest.
  BulkDownload(engine::Node& owner, std::filesystem::path data_folder, std::optional<Manifest>& manifest);

  // Fetches and decodes the manifest at `url`, then runs its first list.
  void start(std::string url);
  // Runs one list: urls[i] is stored under names[i] in `folder`.
  void run(std::vector<std::string> urls, std::string folder, std::vector<std::string> names);

 private:
  engine::Routine fetch_manifest(std::string url);
  engine::Routine handle_list(std::vector<std::string> urls, std::string folder, std::vector<std::string> names);
  void start_second_phase();

  engine::Node& owner_;
  std::filesystem::path data_folder_;
  std::optional<Manifest>& manifest_;
};

}  // namespace bv::catalogue
