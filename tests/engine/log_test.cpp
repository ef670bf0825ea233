// The log file: rotated at its size limit, one old file kept, no line split or lost.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/log.h"

namespace fs = std::filesystem;

namespace {

std::vector<std::string> lines_of(const fs::path& file) {
  std::ifstream in(file);
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

TEST(LogFile, RotatesAtItsLimitKeepingOneOldFile) {
  const fs::path dir = fs::temp_directory_path() / ("bv-log-" + std::to_string(::getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir);
  const fs::path file = dir / "brainvale.log";
  { std::ofstream(file) << "info from an earlier run\n"; }
  {
    bv::engine::Log log;
    log.set_stderr_level(bv::engine::LogLevel::error);
    log.open_file(file.string(), 1000);
    for (int i = 0; i < 100; ++i) log.info("line " + std::to_string(i) + " " + std::string(40, 'x'));
  }
  EXPECT_LE(fs::file_size(file), 1000u);
  EXPECT_LE(fs::file_size(dir / "brainvale.log.1"), 1000u);
  EXPECT_FALSE(fs::exists(dir / "brainvale.log.2")) << "one old file only";
  const auto old_lines = lines_of(dir / "brainvale.log.1");
  const auto new_lines = lines_of(file);
  ASSERT_FALSE(new_lines.empty());
  EXPECT_EQ(new_lines.back(), "info line 99 " + std::string(40, 'x'));
  // The two files hold the latest lines, whole and in order.
  std::vector<std::string> all = old_lines;
  all.insert(all.end(), new_lines.begin(), new_lines.end());
  const int first = 100 - static_cast<int>(all.size());
  ASSERT_GE(first, 0);
  for (std::size_t i = 0; i < all.size(); ++i) {
    EXPECT_EQ(all[i], "info line " + std::to_string(first + static_cast<int>(i)) + " " + std::string(40, 'x'));
  }
  fs::remove_all(dir);
}

}  // namespace
