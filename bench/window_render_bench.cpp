// The cost of drawing one frame of a typical still screen with SDL's software renderer, at the
// view's size and at the window's default size.
#include <benchmark/benchmark.h>

#include "bench/window_screen.h"
#include "frontend/sdl/offscreen.h"
#include "platform/files/sprite_files.h"

namespace {

using namespace bv;

void BM_SoftwareFrame(benchmark::State& state) {
  engine::Log log;
  log.set_stderr_level(engine::LogLevel::error);
  engine::Scene scene(log, platform::sprite_files(std::filesystem::path(BV_SOURCE_ROOT) / "assets" / "sprites", log));
  bench::build_still_screen(scene);
  frontend::sdl::OffscreenOptions options;
  options.width = static_cast<int>(state.range(0));
  options.height = static_cast<int>(state.range(1));
  frontend::sdl::OffscreenRenderer renderer(options, log);
  (void)renderer.capture(scene);  // textures and text made once
  for (auto _ : state) benchmark::DoNotOptimize(renderer.capture(scene));
}
BENCHMARK(BM_SoftwareFrame)->Args({720, 1280})->Args({450, 800})->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
