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

}  // namespace bv::test
