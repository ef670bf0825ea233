#pragma once
// Runs the game executable headless with a script and collects what it printed.
#include <filesystem>
#include <string>
#include <vector>

namespace bv::test {

struct GameRun {
  int exit_code = -1;
  std::string out;
  std::string err;
  std::string log;  // the game's log file in its data folder
};

// `args` go after --headless --data-dir DIR --script FILE.
GameRun run_game(const std::filesystem::path& data_dir, const std::string& script, const std::vector<std::string>& args = {});

// A fresh empty folder below the system's temporary folder.
std::filesystem::path fresh_folder(const std::string& name);

// Script lines from the title screen, once its Play button has grown in, to the main level list
// of a first start with the daily spin it opens closed again.
std::string close_daily_spin_on_first_list();

// The line after each "log NAME" line of a script's output, in order.
std::vector<std::string> lines_after(const std::string& out, const std::string& name);

// A whole file's bytes; empty when it cannot be read.
std::string file_text(const std::filesystem::path& file);

}  // namespace bv::test
