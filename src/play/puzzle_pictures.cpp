/*
 * Goes through the puzzles one by one and writes the picture files the target folder lacks, so
 * running it again tries only those still missing.
 */
#include "play/puzzle_pictures.h"

#include <span>
#include <system_error>

#include "platform/files/file_bytes.h"
#include "platform/files/replace_file.h"

namespace bv {

namespace fs = std::filesystem;

std::size_t copy_missing_pictures(const fs::path& from, const fs::path& to, const std::vector<AlphabateEntity>& puzzles,
                                  engine::Log& log) {
  std::size_t copied = 0;
  for (const AlphabateEntity& puzzle : puzzles) {
    const std::string file = puzzle.IMGName + ".png";
    std::error_code ec;
    // Puzzles sharing an IMGName are copied once, as the second finds the first's file. If the
    // check itself fails it gives false, and the copy is tried.
    if (fs::exists(to / file, ec)) continue;
    const auto bytes = platform::read_file_bytes(from / file);
    if (!bytes) {
      log.error("AbcdArea : no picture " + (from / file).string() + " to copy");
      continue;
    }
    if (const auto problem = platform::replace_file(to / file, std::span<const std::uint8_t>(*bytes))) {
      log.error("AbcdArea : " + *problem);
      continue;
    }
    ++copied;
  }
  return copied;
}

}  // namespace bv
