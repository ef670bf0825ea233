#pragma once
// Writes a whole file under its name at once: the bytes go to a temporary name in the same
// folder, which is then renamed over the name. A crash mid-write leaves the old file (or none),
// never a truncated one under the name.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>

namespace bv::platform {

// Creates the file's folder when it is missing. Gives why it failed, or none.
[[nodiscard]] std::optional<std::string> replace_file(const std::filesystem::path& file, std::span<const std::uint8_t> bytes);

}  // namespace bv::platform
