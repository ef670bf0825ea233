// The log file: rotated at its size limit, one old file kept, no line split or lost; the
// terminal's copy: from its level up, one short line each, while the file keeps every line whole;
// with a writer thread, the other threads' lines written out by it, in order, none lost.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "engine/log.h"

namespace fs = std::filesystem;

namespace {

// Returns the lines without their line breaks. A file that cannot be opened gives an empty list,
// the same as an empty file.
std::vector<std::string> lines_of(const fs::path& file) {
  std::ifstream in(file);
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

TEST(LogFile, RotatesAtItsLimitKeepingOneOldFile) {
  // The process id keeps runs at the same time apart; the folder is emptied first in case an
  // earlier run left one of the same name.
  const fs::path dir = fs::temp_directory_path() / ("bv-log-" + std::to_string(::getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir);
  const fs::path file = dir / "brainvale.log";
  { std::ofstream(file) << "info from an earlier run\n"; }
  {
    // The inner scope destroys the log before the files are measured and read.
    bv::engine::Log log;
    log.set_stderr_level(bv::engine::LogLevel::error);
    log.open_file(file.string(), 1000);
    // A line takes 53 bytes with a one-digit number and 54 with two, line break included. The
    // hundred come to 5390 bytes against a limit of 1000, so the file rotates several times and
    // the earliest lines are gone by the end.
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
  // The rotated file holds the older lines, so it goes first.
  all.insert(all.end(), new_lines.begin(), new_lines.end());
  const int first = 100 - static_cast<int>(all.size());
  ASSERT_GE(first, 0);
  for (std::size_t i = 0; i < all.size(); ++i) {
    EXPECT_EQ(all[i], "info line " + std::to_string(first + static_cast<int>(i)) + " " + std::string(40, 'x'));
  }
  fs::remove_all(dir);
}

TEST(LogTerminal, ShowsItsLevelUpAsOneShortLineAndTheFileKeepsEveryLineWhole) {
  const fs::path dir = fs::temp_directory_path() / ("bv-log-terminal-" + std::to_string(::getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir);
  const std::string answer = "{\"question\": [" + std::string(2000, 'q') + "],\n\"correct_ans\": \"x\"}";
  // Capturing starts before the log exists and stops after it is gone, so nothing it prints is
  // missed.
  testing::internal::CaptureStderr();
  {
    bv::engine::Log log;
    log.set_stderr_level(bv::engine::LogLevel::warning);
    log.open_file((dir / "brainvale.log").string());
    log.debug(answer);
    log.info("Start : scene loaded at 5 ms");
    log.warning("Web : " + answer);
    log.error("short");
  }
  const std::string terminal = testing::internal::GetCapturedStderr();
  const auto file = lines_of(dir / "brainvale.log");
  // The debug and warning messages each hold one line break and take two lines, the other two take
  // one: 2 + 1 + 2 + 1 = 6. That puts the info line at index 2 and the error at index 5.
  ASSERT_EQ(file.size(), 6u) << "the answer's line break stays in the file";
  EXPECT_EQ(file[0], "debug {\"question\": [" + std::string(2000, 'q') + "],");
  EXPECT_EQ(file[2], "info Start : scene loaded at 5 ms");
  EXPECT_EQ(file[5], "error short");
  std::vector<std::string> shown;
  std::istringstream in(terminal);
  for (std::string line; std::getline(in, line);) shown.push_back(line);
  // Debug and info are below the warning level and stay off the terminal. The two lines shown
  // carry no level word, unlike those in the file.
  ASSERT_EQ(shown.size(), 2u) << terminal.substr(0, 300);
  EXPECT_EQ(shown[0].size(), 160u);
  EXPECT_TRUE(shown[0].starts_with("Web : {\"question\": [qqq")) << shown[0];
  EXPECT_TRUE(shown[0].ends_with("q...")) << shown[0];
  EXPECT_EQ(shown[1], "short");
  fs::remove_all(dir);
}

TEST(LogTerminal, CutsLongLinesAtACharactersStart) {
  struct Case {
    std::string line;
    std::string shown;
  };
  // One character in two UTF-8 bytes. After 156 x's, a cut at 157 would keep half of it, so the
  // cut moves back to 156 and the result is 159 bytes long.
  const std::string e_acute = "\xc3\xa9";
  // The limit is 160 bytes: a line of exactly 160 passes unchanged, and one of 161 keeps 157 and
  // gains three dots. Tabs and line breaks become spaces, which keeps the message on one line.
  const std::vector<Case> cases = {
      {"a\tb\nc", "a b c"},
      {std::string(160, 'x'), std::string(160, 'x')},
      {std::string(161, 'x'), std::string(157, 'x') + "..."},
      // The cut would fall inside the two bytes of an e with an acute accent.
      {std::string(156, 'x') + e_acute + std::string(10, 'y'), std::string(156, 'x') + "..."},
  };
  for (const Case& c : cases) EXPECT_EQ(bv::engine::terminal_line(c.line), c.shown) << c.line.substr(0, 20);
}

}  // namespace

namespace {

TEST(LogWriter, KeepsOtherThreadsLinesForTheWriterInOrderAndLosesNone) {
  const fs::path dir = fs::temp_directory_path() / ("bv-log-writer-" + std::to_string(::getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir);
  const fs::path file = dir / "brainvale.log";
  std::vector<std::string> observed;
  {
    bv::engine::Log log;
    log.set_stderr_level(bv::engine::LogLevel::error);
    log.open_file(file.string());
    // The observer runs on whichever thread logs. Each thread below is joined before this thread
    // goes on, so the vector is never touched by two at once.
    log.add_observer([&](bv::engine::LogLevel, std::string_view line) { observed.emplace_back(line); });
    // Names this thread as the writer. From here on, lines logged by other threads wait in memory
    // until this one logs or flushes.
    log.write_on(std::this_thread::get_id());
    std::thread([&] {
      log.info("from the loader 1");
      log.info("from the loader 2");
      log.flush();  // not the writer: keeps them
    }).join();
    EXPECT_TRUE(lines_of(file).empty()) << "kept for the writer";
    EXPECT_EQ(observed.size(), 2u) << "observers see a line at once";
    // The writer's own line first brings out the kept ones, so the file has them in the order they
    // were logged.
    log.info("from the writer");
    EXPECT_EQ(lines_of(file), (std::vector<std::string>{"info from the loader 1", "info from the loader 2", "info from the writer"}));

    std::thread([&] { log.warning("kept until a flush"); }).join();
    log.flush();
    EXPECT_EQ(lines_of(file).back(), "warning kept until a flush");

    // A writer that stops flushing: past a thousand kept lines the thread writes them itself.
    std::thread([&] {
      // One line more than the thousand that may be kept, so the file grows without a call from
      // the writer. With the 4 lines already there it holds 1005.
      for (int i = 0; i < 1001; ++i) log.debug("busy " + std::to_string(i));
    }).join();
    EXPECT_EQ(lines_of(file).size(), 4u + 1001u);
    EXPECT_EQ(lines_of(file).back(), "debug busy 1000");
    std::thread([&] { log.info("kept when the log goes"); }).join();
  }
  // Nobody flushed after this line was logged; destroying the log wrote it out.
  EXPECT_EQ(lines_of(file).back(), "info kept when the log goes");
  fs::remove_all(dir);
}

}  // namespace
