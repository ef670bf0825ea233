/*
 * Builds either a headless front end, fitted with factories for screenshots, share frames and
 * label checks, or an SDL window. Each factory takes a scene and makes its renderer or font cache
 * when called, then keeps it in a shared pointer inside the closure it returns. Those closures
 * hold the scene by reference, so they must not be called after it is gone.
 */
#include "app/front_end_choice.h"

#include <SDL_ttf.h>

#include <cstdlib>
#include <stdexcept>

#include "frontend/headless/headless_front_end.h"
#include "frontend/sdl/display_check.h"
#include "frontend/sdl/label_check.h"
#include "frontend/sdl/offscreen.h"
#include "frontend/sdl/window_front_end.h"

namespace bv::app {
namespace {

namespace fs = std::filesystem;

// Screenshots of a headless run, drawn by SDL's software renderer into memory.
frontend::headless::ShotFunction offscreen_shot(engine::Scene& scene, const fs::path& assets, engine::Log& log) {
  frontend::sdl::OffscreenOptions options;
  options.fonts = assets / "fonts";
  auto renderer = std::make_shared<frontend::sdl::OffscreenRenderer>(options, log);
  // The returned text is the error message; an empty string means the file was written. The
  // renderer is shared by all calls of this closure.
  return [&scene, &log, renderer](const std::string& file) -> std::string {
    const auto bitmap = renderer->capture(scene);
    if (!bitmap) return "the frame could not be rendered (see the log)";
    return frontend::sdl::save_png(*bitmap, file, log) ? std::string() : "cannot write " + file;
  };
}

// The share's screen capture in a headless run: the frame drawn in memory the same way.
frontend::headless::FrameDrawer offscreen_frame(engine::Scene& scene, const fs::path& assets, engine::Log& log) {
  frontend::sdl::OffscreenOptions options;
  options.fonts = assets / "fonts";
  auto renderer = std::make_shared<frontend::sdl::OffscreenRenderer>(options, log);
  return [&scene, renderer](int size) { return renderer->capture_square(scene, size); };
}

// The label check of a headless run, with the game's fonts at the scene's text size.
frontend::headless::LabelCheck label_check(engine::Scene& scene, const fs::path& assets, engine::Log& log) {
  // SDL_ttf counts its initialisations, so TTF_Init is called only when the count is zero. A
  // failure is logged and the check is still built.
  if (TTF_WasInit() == 0 && TTF_Init() != 0) log.error(std::string("Labels : ") + TTF_GetError());
  auto fonts = std::make_shared<frontend::sdl::FontCache>(assets / "fonts", log);
  return [&scene, fonts](engine::Node& under) { return frontend::sdl::label_problems(*fonts, under, scene.text_scale()); };
}

}  // namespace

std::unique_ptr<frontend::FrontEnd> make_front_end(const AppOptions& options) {
  if (options.headless) {
    frontend::headless::HeadlessOptions headless;
    // Each step is a sixtieth of a second of game time, with the realtime option passed on beside
    // it.
    headless.runner = {.step = 1.0 / 60.0, .realtime = options.realtime};
    headless.script = options.script.value_or("-");
    headless.shot = offscreen_shot;
    headless.frame = offscreen_frame;
    headless.labels = label_check;
    return std::make_unique<frontend::headless::HeadlessFrontEnd>(std::move(headless));
  }
  // The display is checked before the renderer name is parsed, so with both wrong the player reads
  // about the display. The lambda hands the check its view of the environment.
  if (const auto missing = frontend::sdl::missing_display([](const char* name) { return std::getenv(name); }))
    throw std::runtime_error(*missing);
  // Without the option the software renderer is chosen; an unknown name gives an empty result and
  // the error below.
  const auto renderer = frontend::sdl::parse_renderer_choice(options.renderer.value_or("software"));
  if (!renderer) throw std::runtime_error("--renderer must be software or accelerated");
  return std::make_unique<frontend::sdl::WindowFrontEnd>(*renderer, options.frame_times);
}

}  // namespace bv::app
