#pragma once
// Where the picture cache keeps a picture: <data folder>/Orvane/<name>, the name being the
// Base64 of the identifier's UTF-8 bytes with ".png" appended ("MainAnimals" is stored as
// "TWFpbkFuaW1hbHMucG5n"). The file keeps the bytes as they came, whatever their format.
#include <filesystem>
#include <string>
#include <string_view>

namespace bv::catalogue {

inline constexpr std::string_view kCacheFolder = "Orvane";
// A Base64 name longer than this is replaced by "~" and 32 hex digits of a hash of the
// identifier: file systems refuse names over 255 bytes, and such a picture could never be kept.
// "~" is outside the Base64 alphabet, so a hashed name is never another identifier's.
inline constexpr std::size_t kMaxCacheNameBytes = 200;
inline constexpr std::string_view kHashedNamePrefix = "~";

// A "/" of the Base64 text is written "_": as a path separator it would name a file in a
// folder that never exists, and the picture could never be stored. "_" is outside the Base64
// alphabet, so no other identifier gets that name, and every name without "/" is unchanged.
[[nodiscard]] std::string cache_file_name(std::string_view identifier);

[[nodiscard]] std::filesystem::path cache_file(const std::filesystem::path& data_folder, std::string_view identifier);

}  // namespace bv::catalogue
