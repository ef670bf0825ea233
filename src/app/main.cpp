// The game's entry point: reads the command line, picks the front end (a window or headless)
// and runs the game.
#include <iostream>
#include <vector>

#include "app/app_options.h"
#include "app/desktop_platform.h"
#include "app/front_end_choice.h"
#include "app/game.h"

extern char** environ;

int main(int argc, char** argv) {
  const bv::app::ParsedOptions parsed = bv::app::parse_options(std::vector<std::string>(argv + 1, argv + argc));
  if (!parsed.error.empty()) {
    std::cerr << "brainvale: " << parsed.error << '\n';
    return 2;
  }
  if (parsed.options.help) {
    std::cout << bv::app::usage();
    return 0;
  }
  if (parsed.options.version) {
    std::cout << "brainvale " BV_VERSION "\n";
    return 0;
  }
  try {
    bv::app::Game game(parsed.options, environ, bv::app::make_front_end(parsed.options), bv::app::make_desktop_platform());
    return game.run();
  } catch (const std::exception& e) {
    std::cerr << "brainvale: " << e.what() << '\n';
    return 1;
  }
}
