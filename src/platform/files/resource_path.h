#pragma once
// Resource paths ("Button/play") name files below an asset folder and never reach outside it.
#include <filesystem>
#include <optional>
#include <string_view>

namespace bv::platform {

// True for a relative path of plain names separated by "/": no "..", ".", empty parts,
// backslashes, drive letters or NUL bytes.
[[nodiscard]] bool is_safe_resource_path(std::string_view path);

// root / path + extension, or none when the path is not safe.
[[nodiscard]] std::optional<std::filesystem::path> resource_file(const std::filesystem::path& root, std::string_view path,
                                                                 std::string_view extension);

}  // namespace bv::platform
