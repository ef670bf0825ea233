/*
 * Checks slash-separated resource names part by part and joins accepted ones, with an extension,
 * to a root folder.
 */
#include "platform/files/resource_path.h"

#include <string>

namespace bv::platform {

bool is_safe_resource_path(std::string_view path) {
  if (path.empty()) return false;
  // The explicit length 3 keeps the NUL in the set; a plain literal would end before it.
  if (path.find_first_of(std::string_view("\\:\0", 3)) != std::string_view::npos) return false;
  std::size_t start = 0;
  // With "a/", start reaches 2, the size, and <= allows one more round that refuses the empty last
  // part.
  while (start <= path.size()) {
    const std::size_t slash = path.find('/', start);
    const std::size_t end = slash == std::string_view::npos ? path.size() : slash;
    const std::string_view part = path.substr(start, end - start);
    if (part.empty() || part == "." || part == "..") return false;
    if (slash == std::string_view::npos) break;
    start = slash + 1;
  }
  return true;
}

std::optional<std::filesystem::path> resource_file(const std::filesystem::path& root, std::string_view path,
                                                   std::string_view extension) {
  if (!is_safe_resource_path(path)) return std::nullopt;
  std::string name(path);
  name += extension;
  return root / std::filesystem::path(name);
}

}  // namespace bv::platform
