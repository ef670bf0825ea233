/*
 * Judges picture files and reports the faulty ones for each item that names them. PictureCheck
 * remembers the verdict per path, so a file shared by many items is read and decoded once, yet
 * each of those items gets its own violation.
 */
#include "content_lint/picture_rules.h"

#include <span>
#include <system_error>

#include "platform/files/file_bytes.h"

namespace bv::content_lint {

namespace fs = std::filesystem;

const std::string& PictureCheck::problem(const fs::path& file) {
  if (auto it = checked_.find(file); it != checked_.end()) return it->second;
  std::string fault;
  std::error_code ec;
  // A folder, a missing file and an unreadable one all end up as "no file". The length is tested
  // next, so an oversized file is never decoded; exactly 262144 bytes still pass.
  const auto bytes = fs::is_regular_file(file, ec) ? platform::read_file_bytes(file) : std::nullopt;
  if (!bytes) {
    fault = "no file " + file.string();
  } else if (bytes->size() > kMaxBytes) {
    fault = file.string() + " has " + std::to_string(bytes->size()) + " bytes (at most " + std::to_string(kMaxBytes) + ")";
  } else if (const auto decoded = codec_.decode(std::span<const std::uint8_t>(*bytes)); !decoded) {
    fault = file.string() + " does not decode: " + decoded.error;
  } else if (decoded.value->width > kMaxSide || decoded.value->height > kMaxSide) {
    fault = file.string() + " is " + std::to_string(decoded.value->width) + " x " + std::to_string(decoded.value->height) +
            " (at most " + std::to_string(kMaxSide) + " a side)";
  }
  // Sound files are remembered too, as an empty text. The returned reference stays valid while the
  // checker lives, because inserting into a std::map does not move its entries.
  return checked_.emplace(file, std::move(fault)).first->second;
}

void check_pack_pictures(const server::ContentPack& pack, PictureCheck& pictures, Report& report) {
  const auto check = [&](const std::string& item, const std::string& picture) {
    // An item without a picture name breaks no picture rule.
    if (picture.empty()) return;
    if (const std::string& fault = pictures.problem(pack.pictures_dir() / picture); !fault.empty())
      report.add(item, "picture", fault);
  };
  for (const auto& level : pack.main_levels()) {
    check(level.file, level.image);
    for (const auto& sub : level.sub_levels) {
      check(level.file + " sub_level_id " + std::to_string(sub.sub_level_id), sub.image);
      for (const auto& q : sub.questions) check(level.file + " que_id " + std::to_string(q.que_id), q.picture);
    }
  }
}

}  // namespace bv::content_lint
