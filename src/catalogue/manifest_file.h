#pragma once
// Where the bulk pre-download keeps a file: <data folder>/<folder name>/<file name>, both
// names taken from a downloaded manifest.
#include <filesystem>
#include <optional>
#include <string_view>

namespace bv::catalogue {

// None when either name is not one plain name ("..", ".", empty, absolute, or holding a path
// separator): a manifest must never make the game write outside its data folder.
[[nodiscard]] std::optional<std::filesystem::path> manifest_file(const std::filesystem::path& data_folder,
                                                                 std::string_view folder, std::string_view name);

}  // namespace bv::catalogue
