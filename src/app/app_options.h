#pragma once
// What the command line asks of the game.
#include <optional>
#include <string>
#include <vector>

namespace bv::app {

struct AppOptions {
  bool headless = false;
  std::optional<std::string> script;  // a file, or "-" for standard input
  bool realtime = false;
  std::optional<std::string> data_dir;
  std::optional<std::string> settings_file;
  std::optional<std::string> service;  // APILink exactly as given
  std::optional<std::string> renderer;  // "software" or "accelerated"
  std::optional<unsigned long long> seed;
  bool verbose = false;  // standard error shows the log's info lines too
  bool frame_times = false;  // the window logs how long each frame it draws takes
  bool help = false;
  bool version = false;
};

struct ParsedOptions {
  AppOptions options;
  std::string error;  // empty when the command line was understood
};

ParsedOptions parse_options(const std::vector<std::string>& args);
std::string usage();

}  // namespace bv::app
