#include "catalogue/manifest_file.h"

#include <string>

#include "platform/files/resource_path.h"

namespace bv::catalogue {

namespace {

// The path guard takes "a/b" as two plain names; a manifest name must be one.
bool plain_name(std::string_view name) { return name.find('/') == std::string_view::npos && platform::is_safe_resource_path(name); }

}  // namespace

std::optional<std::filesystem::path> manifest_file(const std::filesystem::path& data_folder, std::string_view folder,
                                                   std::string_view name) {
  if (!plain_name(folder) || !plain_name(name)) return std::nullopt;
  return platform::resource_file(data_folder, std::string(folder) + "/" + std::string(name), "");
}

}  // namespace bv::catalogue
