#include "catalogue/cache_file_name.h"

#include <algorithm>

#include "catalogue/base64.h"

namespace bv::catalogue {

std::string cache_file_name(std::string_view identifier) {
  std::string name = base64_encode(std::string(identifier) + ".png");
  std::replace(name.begin(), name.end(), '/', '_');
  return name;
}

std::filesystem::path cache_file(const std::filesystem::path& data_folder, std::string_view identifier) {
  return data_folder / kCacheFolder / cache_file_name(identifier);
}

}  // namespace bv::catalogue
