#pragma once

#include <optional>
#include <string_view>

namespace bv::server {

// A path that stays inside its folder: relative, "/"-separated, no empty, "." or ".."
// segment, no backslash or NUL, no hidden names.
bool is_safe_relative_path(std::string_view path);

// "image/png" or "image/jpeg" by extension; nothing for any other file.
std::optional<std::string_view> picture_content_type(std::string_view path);

}  // namespace bv::server
