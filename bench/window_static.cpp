// A window program showing the still screen of window_screen.h, for whole-process measurements:
//   window_static [software|accelerated]
// It logs "Window first frame : <ms>" when the first frame is shown and runs until closed
// (SIGTERM closes it too).
#include <iostream>

#include "bench/window_screen.h"
#include "platform/files/sprite_files.h"
#include "frontend/sdl/window.h"

using namespace bv;

int main(int argc, char** argv) {
  frontend::sdl::WindowOptions options;
  if (argc > 1) {
    const auto choice = frontend::sdl::parse_renderer_choice(argv[1]);
    if (!choice) {
      std::cerr << "usage: window_static [software|accelerated]\n";
      return 2;
    }
    options.renderer = *choice;
  }
  engine::Log log;
  engine::Scene scene(log, platform::sprite_files(std::filesystem::path(BV_SOURCE_ROOT) / "assets" / "sprites", log));
  bench::build_still_screen(scene);
  return frontend::sdl::run_window(scene, options, log);
}
