/*
 * Runs the game as a child process through the shell and gathers what it left behind. The script
 * and both output streams live as files in the data folder, which must therefore exist before the
 * run; they are read back once the process has ended.
 */
#include "game_process.h"

#include <sys/wait.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

namespace bv::test {

namespace fs = std::filesystem;

namespace {

// A single quote cannot stand inside a single-quoted shell word, so each one closes the word, adds
// an escaped quote and opens it again: it's becomes 'it'\''s'.
std::string quoted(const std::string& s) {
  std::string out = "'";
  for (char c : s) out += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return out + "'";
}

std::string read_all(const fs::path& p) {
  std::ifstream in(p);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

}  // namespace

fs::path fresh_folder(const std::string& name) {
  // The process id keeps test processes running side by side apart; a second call with the same
  // name in one process empties the folder again.
  const fs::path dir = fs::temp_directory_path() / ("bv-" + name + "-" + std::to_string(::getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir);
  return dir;
}

GameRun run_game(const fs::path& data_dir, const std::string& script, const std::vector<std::string>& args) {
  const fs::path script_file = data_dir / "test.script";
  std::ofstream(script_file) << script;
  std::string command = quoted(BV_GAME_EXE) + " --headless --data-dir " + quoted(data_dir.string()) + " --script " + quoted(script_file.string());
  for (const auto& a : args) command.append(" ").append(quoted(a));
  command += " >" + quoted((data_dir / "out.txt").string()) + " 2>" + quoted((data_dir / "err.txt").string());
  const int status = std::system(command.c_str());
  GameRun run;
  // -1 means that the command did not exit normally, so it cannot be mistaken for an exit code of
  // the game.
  run.exit_code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  run.out = read_all(data_dir / "out.txt");
  run.err = read_all(data_dir / "err.txt");
  run.log = read_all(data_dir / "brainvale.log");
  return run;
}

std::string close_daily_spin_on_first_list() {
  return "advance 3\n"
         "tap UI/mainScreen/playbtn\n"
         "until UI/mainLevel shown 5\n"
         "until UI/DailySpin shown 5\n"
         "key back\n";
}

std::vector<std::string> lines_after(const std::string& out, const std::string& name) {
  std::vector<std::string> found;
  std::istringstream lines(out);
  std::string line;
  // The line after a match is consumed as its value, so a value equal to the name does not count
  // as another match.
  while (std::getline(lines, line))
    if (line == name && std::getline(lines, line)) found.push_back(line);
  return found;
}

std::string file_text(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::stringstream all;
  all << in.rdbuf();
  return all.str();
}

}  // namespace bv::test
