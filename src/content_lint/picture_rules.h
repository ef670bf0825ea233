#pragma once
// picture: every picture a pack or the puzzles name exists, decodes as PNG or JPEG with the
// game's codec, is at most kMaxSide pixels a side and at most kMaxBytes long.
#include <filesystem>
#include <map>
#include <string>

#include "content_lint/lint_report.h"
#include "platform/image/image_codec.h"
#include "server/content_pack.h"

namespace bv::content_lint {

inline constexpr int kMaxSide = 256;
inline constexpr std::uintmax_t kMaxBytes = 256 * 1024;

// Checks each picture file once, however many items name it.
class PictureCheck {
 public:
  explicit PictureCheck(const platform::ImageCodec& codec) : codec_(codec) {}
  // The file's fault, or empty when it is a sound picture.
  const std::string& problem(const std::filesystem::path& file);

 private:
  const platform::ImageCodec& codec_;
  std::map<std::filesystem::path, std::string> checked_;
};

void check_pack_pictures(const server::ContentPack& pack, PictureCheck& pictures, Report& report);

}  // namespace bv::content_lint
