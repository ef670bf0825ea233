// A window showing a list of picture tiles that scrolls 9 units every frame (540 units a
// second, a brisk drag), back and forth over its length, for measuring the window's frame
// times while a list moves:
//   xvfb-run -a build-release/bench/window_scroll_list [software|accelerated] [TILES] [SECONDS]
// A frame counts from its start to the end of its drawing, present included. After SECONDS
// (default 3) it prints the frame count, the median and the worst frame, and closes.
#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "bench/window_screen.h"
#include "engine/scroll.h"
#include "frontend/sdl/window.h"
#include "platform/files/sprite_files.h"

using namespace bv;

namespace {

using Clock = std::chrono::steady_clock;

// Notes when each frame's drawing is over: routines waiting for the end of a frame resume after
// it is drawn and presented.
engine::Routine note_frame_ends(std::vector<double>& times, const Clock::time_point& frame_start) {
  for (;;) {
    co_await engine::end_of_frame();
    times.push_back(std::chrono::duration<double, std::milli>(Clock::now() - frame_start).count());
  }
}

void report(std::vector<double> times) {
  if (times.empty()) return;
  std::sort(times.begin(), times.end());
  const auto over = std::count_if(times.begin(), times.end(), [](double t) { return t > 1000.0 / 60; });
  std::printf("frames %zu, median %.2f ms, worst %.2f ms, over 16.7 ms: %ld\n", times.size(), times[times.size() / 2],
              times.back(), static_cast<long>(over));
}

}  // namespace

int main(int argc, char** argv) {
  frontend::sdl::WindowOptions options;
  if (argc > 1) {
    const auto choice = frontend::sdl::parse_renderer_choice(argv[1]);
    if (!choice) {
      std::fprintf(stderr, "usage: window_scroll_list [software|accelerated] [TILES] [SECONDS]\n");
      return 2;
    }
    options.renderer = *choice;
  }
  const int tiles = argc > 2 ? std::stoi(argv[2]) : 20;
  const double seconds = argc > 3 ? std::stod(argv[3]) : 3.0;
  const std::filesystem::path root(BV_SOURCE_ROOT);
  options.fonts = root / "assets" / "fonts";
  engine::Log log;
  log.set_stderr_level(engine::LogLevel::warning);
  engine::Scene scene(log, platform::sprite_files(root / "assets" / "sprites", log));
  engine::Node& list = bench::build_list_screen(scene, tiles);

  std::vector<double> times;
  Clock::time_point frame_start;
  float step = 9;
  const engine::Connection scroll = scene.before_frame.attach([&] {
    frame_start = Clock::now();
    if (scene.clock().now() > seconds) {
      SDL_Event quit{};
      quit.type = SDL_QUIT;
      SDL_PushEvent(&quit);
    }
    if (engine::scroll_by(list, step) == 0 && scene.clock().frame() > 1) step = -step;  // turn at either end
  });
  list.start(note_frame_ends(times, frame_start));
  const int status = frontend::sdl::run_window(scene, options, log);
  if (!times.empty()) times.erase(times.begin());  // the first frame makes every texture
  report(times);
  SDL_Quit();
  return status;
}
