#pragma once
// The name of the shared picture: the installer's name followed by "_img.png" ("_img.png" when
// there is none). The installer's name comes from outside the game (a setting on the desktop),
// so a name that would reach another folder, or that is longer than file systems take, is not
// used.
#include <string>
#include <string_view>

namespace bv::platform {

inline constexpr std::string_view kFallbackShareName = "_img.png";
inline constexpr std::size_t kMaxShareNameBytes = 255;

struct ShareFileName {
  std::string name;
  std::string problem;  // why the installer's name was left out; empty when it was used
};

[[nodiscard]] ShareFileName share_file_name(std::string_view installer_name);

}  // namespace bv::platform
