#include "app/game.h"

#include <sys/resource.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <future>
#include <iostream>
#include <random>
#include <stdexcept>

#include "app/game_controllers.h"
#include "engine/scene_loader.h"
#include "frontend/headless/headless_runner.h"
#include "frontend/headless/recording_audio.h"
#include "frontend/headless/script_driver.h"
#include "frontend/sdl/mixer_audio.h"
#include "frontend/sdl/offscreen.h"
#include "frontend/sdl/session_bus.h"
#include "platform/files/sprite_files.h"
#include "frontend/sdl/window.h"
#include "platform/device/device_id.h"
#include "platform/device/time_text.h"
#include "platform/http/curl_http_client.h"

namespace bv::app {

namespace fs = std::filesystem;

Game::Game(const AppOptions& options, char** environment) : options_(options) {
  load_settings(environment);
  paths_ = resolve_data_paths(options_.data_dir);
  log_.open_file((paths_.data / "brainvale.log").string());
  log_.set_stderr_level(options_.headless ? engine::LogLevel::warning : engine::LogLevel::info);
  log_.info("Brainvale : " BV_VERSION);
  log_.info("DataFolder : " + paths_.data.string());
  if (!options_.headless) frontend::sdl::never_launch_session_bus();  // before any thread
  // The software renderer (the default) shows large pictures scaled: the loading thread scales
  // the first screen's while the window opens.
  if (!options_.headless &&
      (!options_.renderer || frontend::sdl::parse_renderer_choice(*options_.renderer) == frontend::sdl::RendererChoice::software))
    fitted_ = std::make_shared<frontend::sdl::FittedPictures>();
  if (settings_.get_string("APILink").empty()) bind_service();
  // Headless runs have no window to open meanwhile: the service starts beside the scene.
  if (options_.headless) launch_service();
  load_ = std::async(std::launch::async, [this] { load(); });
}

// The service's address is known at once, from its socket: the scene is built against it
// while the service is still to start. Requests wait in the socket's queue meanwhile.
void Game::bind_service() {
  auto socket = platform::ListeningSocket::loopback();
  settings_.set("APILink", socket.base_url() + "api/");
  log_.info("GameService : " + socket.base_url());
  service_socket_ = std::move(socket);
}

void Game::launch_service() {
  if (!service_socket_) return;
  nlohmann::json settings = settings_.values();
  std::filesystem::path data = paths_.data / "service";
  service_start_ = std::async(std::launch::async, [this, settings = std::move(settings), data = std::move(data),
                                                   socket = std::move(*service_socket_)]() mutable {
    auto service = LocalService::start(BV_LOCAL_SERVICE_MODULE, settings, data, std::move(socket),
                                       [this](std::string_view line) { log_.debug(line); });
    log_.info("Start : service ready at " + std::to_string(elapsed_ms()) + " ms");
    return service;
  });
  service_socket_.reset();
}

// Takes the started service once it is ready (or at once with `wait`); rethrows what stopped it.
void Game::take_service(bool wait) {
  if (!service_start_.valid()) return;
  if (wait || service_start_.wait_for(std::chrono::seconds(0)) == std::future_status::ready) service_ = service_start_.get();
}

// The loading thread (and the picture decoder it starts) yields to the window's thread while
// the window opens; sharing a core with them held SDL's start up by a few milliseconds.
void Game::yield_to_window() {
  constexpr int kNice = 10;
  if (::setpriority(PRIO_PROCESS, static_cast<id_t>(::gettid()), kNice) != 0)
    log_.debug("Start : the loading thread keeps its priority (" + std::string(std::strerror(errno)) + ")");
}

void Game::load() {
  if (!options_.headless) yield_to_window();
  open_devices();
  build_scene();
  log_.info("Start : scene loaded at " + std::to_string(elapsed_ms()) + " ms");
}

engine::Scene& Game::loaded() {
  if (load_.valid()) load_.get();
  return *scene_;
}

long Game::elapsed_ms() const {
  return static_cast<long>(std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - started_).count());
}

// Members go in reverse order: the scene (and the HTTP client it holds) before the service.
Game::~Game() = default;

void Game::load_settings(char** environment) {
  settings_ = platform::Settings::load(fs::path(BV_SOURCE_ROOT) / "config" / "settings.json");
  if (options_.settings_file) settings_.merge_file(*options_.settings_file);
  settings_.merge_environment(environment);
  if (options_.service) settings_.set("APILink", *options_.service);
}

fs::path Game::assets() const {
  const std::string configured = settings_.get_string("assets_dir");
  return configured.empty() ? fs::path(BV_SOURCE_ROOT) / "assets" : fs::path(configured);
}

void Game::open_devices() {
  platform::HttpSettings http;
  http.connect_timeout_s = settings_.get_double("http.connect_timeout_s", http.connect_timeout_s);
  http.stall_timeout_s = settings_.get_double("http.stall_timeout_s", http.stall_timeout_s);
  const std::int64_t max_body = settings_.get_int("http.max_body_bytes", static_cast<std::int64_t>(http.max_body_bytes));
  if (http.connect_timeout_s <= 0 || http.stall_timeout_s <= 0 || max_body <= 0)
    throw platform::SettingsError("settings: http.connect_timeout_s, http.stall_timeout_s and http.max_body_bytes must be above 0");
  http.max_body_bytes = static_cast<std::size_t>(max_body);
  if (!options_.headless) {
    waker_ = std::make_shared<frontend::sdl::Waker>();
    http.on_result = frontend::sdl::Waker::function(waker_);
  }
  http_ = platform::make_curl_http_client(http);
  prefs_ = std::make_shared<engine::Prefs>((paths_.data / "prefs.sqlite").string(), log_);
  if (options_.headless) {
    audio_ = std::make_shared<frontend::headless::RecordingAudio>(assets());
  } else {
    std::shared_ptr<frontend::sdl::MixerAudio> mixer = frontend::sdl::make_mixer_audio(assets(), log_);
    open_sound_ = [mixer] { mixer->open_device(); };
    audio_ = std::move(mixer);
  }
}

void Game::build_scene() {
  scene_ = std::make_unique<engine::Scene>(log_, platform::sprite_files(assets() / "sprites", log_));
  scene_->sprites().set_probe(platform::sprite_file_probe(assets() / "sprites", log_));
  scene_->random().seed(options_.seed ? *options_.seed : (options_.headless ? 1 : std::random_device{}()));
  auto& services = scene_->services();
  services.put<platform::Settings>(std::make_shared<platform::Settings>(settings_));
  services.put<platform::HttpClient>(http_);
  services.put<engine::Prefs>(prefs_);
  services.put<engine::Audio>(audio_);
  auto device = platform::DeviceId::open(paths_.data);
  if (!device.problem().empty()) log_.warning("DeviceId : " + device.problem());
  services.put<platform::DeviceId>(std::make_shared<platform::DeviceId>(std::move(device)));
  services.put<platform::TimeText>(std::make_shared<platform::LocalTimeText>());
  scene_->before_frame.attach([http = http_.get()] { http->poll(); });

  const engine::ControllerRegistry registry = game_controllers();
  engine::SceneLoader loader(*scene_, registry, audio_.get());
  loader.load_file((assets() / "scene" / "main.json").string());
  // The window draws at once: the first screen's pictures decode while it opens.
  if (options_.headless) return;
  engine::decode_shown_sprites(scene_->root(), scene_->sprites());
  if (fitted_) {
    const frontend::sdl::WindowOptions window;
    // X11 windows of 24-bit depth, nearly all of them, have this format.
    frontend::sdl::fit_ahead(*scene_, {window.width, window.height}, SDL_PIXELFORMAT_RGB888, *fitted_);
  }
}

int Game::run() { return options_.headless ? run_headless() : run_window(); }

int Game::run_window() {
  frontend::sdl::WindowOptions w;
  w.fonts = assets() / "fonts";
  w.waker = waker_;
  w.fitted_ahead = fitted_;  // filled by the loading thread before the window asks for the scene
  if (options_.renderer) {
    const auto choice = frontend::sdl::parse_renderer_choice(*options_.renderer);
    if (!choice) throw std::runtime_error("--renderer must be software or accelerated");
    w.renderer = *choice;
  }
  // The sound device and the built-in service start once the first frame is shown: their
  // libraries and threads would otherwise hold it up.
  return frontend::sdl::run_window(
      [this]() -> engine::Scene& {
        engine::Scene& scene = loaded();
        fitted_.reset();  // the window holds what its first frame takes
        auto frames = std::make_shared<int>(0);
        scene.before_frame.attach([this, frames] {
          if (*frames < 2 && ++*frames == 2) {
            open_sound_();
            launch_service();
          }
          take_service(false);
        });
        return scene;
      },
      w, log_);
}

int Game::run_headless() {
  loaded();
  take_service(true);
  frontend::headless::HeadlessRunner runner(*scene_, {.step = 1.0 / 60.0, .realtime = options_.realtime});
  auto first = std::make_shared<bool>(true);
  scene_->before_frame.attach([this, first] {
    if (!*first) return;
    *first = false;
    log_.info("Headless first frame : " + std::to_string(elapsed_ms()) + " ms");
  });
  frontend::sdl::OffscreenOptions shot_options;
  shot_options.fonts = assets() / "fonts";
  auto renderer = std::make_shared<frontend::sdl::OffscreenRenderer>(shot_options, log_);
  frontend::headless::ShotFunction shot = [this, renderer](const std::string& file) -> std::string {
    const auto bitmap = renderer->capture(*scene_);
    if (!bitmap) return "the frame could not be rendered (see the log)";
    return frontend::sdl::save_png(*bitmap, file, log_) ? std::string() : "cannot write " + file;
  };
  frontend::headless::ScriptDriver driver(runner, std::cout, prefs_.get(), shot);
  const std::string source = options_.script.value_or("-");
  frontend::headless::ScriptResult result;
  if (source == "-") {
    result = driver.run(std::cin);
  } else {
    std::ifstream in(source);
    if (!in) throw std::runtime_error("cannot read the script " + source);
    result = driver.run(in);
  }
  if (!result.ok) {
    std::cerr << result.describe(source == "-" ? "stdin" : source) << '\n';
    return 1;
  }
  return 0;
}

}  // namespace bv::app
