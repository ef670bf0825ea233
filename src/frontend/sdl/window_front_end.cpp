#include "frontend/sdl/window_front_end.h"

#include <sys/resource.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <random>
#include <string>

#include "engine/sprites.h"
#include "frontend/sdl/session_bus.h"

namespace bv::frontend::sdl {

WindowFrontEnd::WindowFrontEnd(RendererChoice renderer, bool frame_times) : renderer_(renderer), frame_times_(frame_times) {
  never_launch_session_bus();
  // The software renderer shows large pictures scaled: the loading thread scales the first
  // screen's while the window opens.
  if (renderer_ == RendererChoice::software) fitted_ = std::make_shared<FittedPictures>();
}

std::uint64_t WindowFrontEnd::default_seed() const { return std::random_device{}(); }

// The loading thread (and the picture decoder it starts) yields to the window's thread while
// the window opens; sharing a core with them held SDL's start up by a few milliseconds.
void WindowFrontEnd::loading_started(engine::Log& log) {
  constexpr int kNice = 10;
  if (::setpriority(PRIO_PROCESS, static_cast<id_t>(::gettid()), kNice) != 0)
    log.debug("Start : the loading thread keeps its priority (" + std::string(std::strerror(errno)) + ")");
}

std::shared_ptr<engine::Audio> WindowFrontEnd::make_audio(const std::filesystem::path& assets, engine::Log& log) {
  mixer_ = make_mixer_audio(assets, log);
  return mixer_;
}

// The window draws at once: the first screen's pictures decode while it opens.
void WindowFrontEnd::prepare(engine::Scene& scene) {
  scene.services().put<platform::ScreenCapture>(grab_);
  engine::decode_shown_sprites(scene.root(), scene.sprites());
  if (!fitted_) return;
  const WindowOptions window;
  // X11 windows of 24-bit depth, nearly all of them, have this format.
  fit_ahead(scene, {window.width, window.height}, SDL_PIXELFORMAT_RGB888, *fitted_);
}

int WindowFrontEnd::run(const GameStart& game) {
  WindowOptions options;
  options.renderer = renderer_;
  options.frame_times = frame_times_;
  options.fonts = game.assets / "fonts";
  options.waker = waker_;
  options.grab = grab_;
  options.fitted_ahead = fitted_;  // filled by the loading thread before the window asks for the scene
  return run_window(
      [this, &game]() -> engine::Scene& {
        engine::Scene& scene = game.scene();
        fitted_.reset();  // the window holds what its first frame takes
        start_after_first_frame(scene, game.start_service);
        return scene;
      },
      options, game.log);
}

// The sound device and the built-in service start once the first frame is shown: their
// libraries and threads would otherwise hold it up.
void WindowFrontEnd::start_after_first_frame(engine::Scene& scene, std::function<void()> start_service) {
  auto frames = std::make_shared<int>(0);
  after_first_frame_ = scene.before_frame.attach([mixer = mixer_, start_service = std::move(start_service), frames] {
    if (*frames < 2 && ++*frames == 2) {
      mixer->open_device();
      start_service();
    }
  });
}

}  // namespace bv::frontend::sdl
