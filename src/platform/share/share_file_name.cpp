#include "platform/share/share_file_name.h"

#include <algorithm>

namespace bv::platform {

namespace {

bool plain_name(std::string_view name) {
  if (name == "." || name == "..") return false;
  return std::none_of(name.begin(), name.end(), [](char c) { return c == '/' || c == '\\' || static_cast<unsigned char>(c) < 0x20; });
}

}  // namespace

ShareFileName share_file_name(std::string_view installer_name) {
  if (!plain_name(installer_name))
    return {"_img.png", "the installer name \"" + std::string(installer_name) + "\" is not a plain file name"};
  return {std::string(installer_name) + "_img.png", {}};
}

}  // namespace bv::platform
