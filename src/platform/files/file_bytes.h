#pragma once
// Whole-file reads for small resource files.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <vector>

namespace bv::platform {

// The file's bytes, or none when it cannot be opened or read (or is not a regular file).
[[nodiscard]] std::optional<std::vector<std::uint8_t>> read_file_bytes(const std::filesystem::path& file);

}  // namespace bv::platform
