/*
 * Builds the shared picture's name by putting the fixed ending after the installer's name, or
 * returns the ending alone with a reason. An empty installer name passes both checks and reports
 * no problem.
 */
#include "platform/share/share_file_name.h"

#include <algorithm>

namespace bv::platform {

namespace {

bool plain_name(std::string_view name) {
  if (name == "." || name == "..") return false;
  // The cast keeps UTF-8 bytes, negative where char is signed, from counting as control
  // characters.
  return std::none_of(name.begin(), name.end(), [](char c) { return c == '/' || c == '\\' || static_cast<unsigned char>(c) < 0x20; });
}

}  // namespace

ShareFileName share_file_name(std::string_view installer_name) {
  if (!plain_name(installer_name))
    return {std::string(kFallbackShareName), "the installer name \"" + std::string(installer_name) + "\" is not a plain file name"};
  // The ending takes 8 bytes, so an installer name may have up to 247.
  std::string name = std::string(installer_name) + std::string(kFallbackShareName);
  // File systems refuse longer names, and the write would fail with nothing shared.
  if (name.size() > kMaxShareNameBytes)
    return {std::string(kFallbackShareName), "the installer name of " + std::to_string(installer_name.size()) + " bytes is too long for a file name"};
  return {std::move(name), {}};
}

}  // namespace bv::platform
