/*
 * Judges a path by its text alone and picks a picture's media type from its extension; neither
 * function touches the file system.
 */
#include "server/picture_path.h"

#include <algorithm>
#include <cctype>
#include <string>

namespace bv::server {

bool is_safe_relative_path(std::string_view path) {
  if (path.empty() || path.front() == '/') return false;
  if (path.find('\\') != std::string_view::npos || path.find('\0') != std::string_view::npos) return false;
  std::size_t start = 0;
  // The "<=" gives a trailing slash its own empty segment: "a/" has size 2, start reaches 2, and
  // the path is refused.
  while (start <= path.size()) {
    const std::size_t end = std::min(path.find('/', start), path.size());
    const std::string_view segment = path.substr(start, end - start);
    if (segment.empty() || segment.front() == '.') return false;
    start = end + 1;
  }
  return true;
}

std::optional<std::string_view> picture_content_type(std::string_view path) {
  const std::size_t dot = path.rfind('.');
  if (dot == std::string_view::npos) return std::nullopt;
  // A dot in a folder name does no harm: "a.b/c" yields "b/c", which matches no type.
  std::string ext(path.substr(dot + 1));
  std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  if (ext == "png") return "image/png";
  if (ext == "jpg" || ext == "jpeg") return "image/jpeg";
  return std::nullopt;
}

}  // namespace bv::server
