// The cost of drawing one frame with SDL's software renderer: a typical still screen at the
// view's size and at the window's default size (and at the view's size with text at 150 % and
// the focus ring on a button), and a list of picture tiles scrolling as the
// window draws it (every frame moves it, so every frame is drawn in full).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>

#include "bench/window_screen.h"
#include "engine/scroll.h"
#include "frontend/sdl/offscreen.h"
#include "frontend/sdl/scene_renderer.h"
#include "platform/files/sprite_files.h"

namespace {

using namespace bv;

void BM_SoftwareFrame(benchmark::State& state) {
  engine::Log log;
  log.set_stderr_level(engine::LogLevel::error);
  engine::Scene scene(log, platform::sprite_files(std::filesystem::path(BV_SOURCE_ROOT) / "assets" / "sprites", log));
  bench::build_still_screen(scene);
  if (state.range(2) != 0) {
    scene.set_text_scale(1.5f);
    scene.input().queue_key("tab");
    scene.frame(1.0 / 60);
    if (!scene.input().focus().ring()) state.SkipWithError("no focus ring");
  }
  frontend::sdl::OffscreenOptions options;
  options.width = static_cast<int>(state.range(0));
  options.height = static_cast<int>(state.range(1));
  frontend::sdl::OffscreenRenderer renderer(options, log);
  (void)renderer.capture(scene);  // textures and text made once
  for (auto _ : state) benchmark::DoNotOptimize(renderer.capture(scene));
}
BENCHMARK(BM_SoftwareFrame)->Args({720, 1280, 0})->Args({450, 800, 0})->Args({720, 1280, 1})->Unit(benchmark::kMillisecond);

// As run_window draws on the software renderer: the window's pixel format, the view in
// logical units, pictures fitted. Each frame moves the list 9 units (540 units a second, a
// brisk drag), back and forth over its whole length; `worst_ms` is the longest frame.
void BM_ScrollingListFrame(benchmark::State& state) {
  engine::Log log;
  log.set_stderr_level(engine::LogLevel::error);
  engine::Scene scene(log, platform::sprite_files(std::filesystem::path(BV_SOURCE_ROOT) / "assets" / "sprites", log));
  engine::Node& list = bench::build_list_screen(scene, static_cast<int>(state.range(0)));
  const frontend::sdl::SurfacePtr surface(SDL_CreateRGBSurfaceWithFormat(0, 450, 800, 32, SDL_PIXELFORMAT_RGB888));
  const frontend::sdl::RendererPtr renderer(SDL_CreateSoftwareRenderer(surface.get()));
  SDL_RenderSetLogicalSize(renderer.get(), 720, 1280);
  frontend::sdl::SceneRenderer drawer(*renderer, std::filesystem::path(BV_SOURCE_ROOT) / "assets" / "fonts", log);
  drawer.set_target_format(SDL_PIXELFORMAT_RGB888);
  drawer.set_fit_pictures(true);
  scene.render = [&] {
    if (!drawer.collect(scene, scene.view_size())) return;
    SDL_SetRenderDrawColor(renderer.get(), 0, 0, 0, 255);
    SDL_RenderClear(renderer.get());
    drawer.submit();
    SDL_RenderPresent(renderer.get());
  };
  scene.frame(0);  // the layout grows the list
  float step = 9;
  double worst = 0;
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    if (engine::scroll_by(list, step) == 0) step = -step;  // turn at either end
    scene.frame(1.0 / 60);
    worst = std::max(worst, std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
  }
  state.counters["worst_ms"] = worst;
  state.counters["drawn_items"] = static_cast<double>(drawer.items().size());
}
BENCHMARK(BM_ScrollingListFrame)->Arg(20)->Arg(200)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
