#pragma once
// One run of the game: settings, data folder, log, preference store, HTTP client, the built-in
// game service when no service address is configured, and the scene with its controllers.
// The scene loads on a thread of its own while the window opens; the built-in service starts
// on another once the first frame is shown (headless: at once).
// Members are destroyed in reverse order: the start-up threads are joined first, then the
// scene goes, while everything it uses lives.
#include <chrono>
#include <filesystem>
#include <functional>
#include <future>
#include <memory>
#include <optional>

#include "app/app_options.h"
#include "app/data_paths.h"
#include "engine/audio.h"
#include "engine/log.h"
#include "engine/prefs.h"
#include "engine/scene.h"
#include "platform/http/http_client.h"
#include "platform/settings/settings.h"
#include "app/local_service.h"

namespace bv::frontend::sdl {
class Waker;
class FittedPictures;
}

namespace bv::app {

class Game {
 public:
  // Throws std::runtime_error with a message for the player when something needed is missing.
  Game(const AppOptions& options, char** environment);
  ~Game();
  Game(const Game&) = delete;
  Game& operator=(const Game&) = delete;

  int run();

 private:
  void load_settings(char** environment);
  void bind_service();
  void launch_service();
  void take_service(bool wait);
  void load();
  void yield_to_window();
  void open_devices();
  void build_scene();
  // Waits for the scene to load; rethrows what stopped it.
  engine::Scene& loaded();
  int run_window();
  int run_headless();
  [[nodiscard]] std::filesystem::path assets() const;
  [[nodiscard]] long elapsed_ms() const;

  std::chrono::steady_clock::time_point started_ = std::chrono::steady_clock::now();
  AppOptions options_;
  engine::Log log_;
  platform::Settings settings_;
  DataPaths paths_;
  std::shared_ptr<frontend::sdl::Waker> waker_;
  std::optional<platform::ListeningSocket> service_socket_;  // bound, until the service takes it
  std::unique_ptr<LocalService> service_;
  std::shared_ptr<engine::Prefs> prefs_;
  std::shared_ptr<platform::HttpClient> http_;
  std::shared_ptr<engine::Audio> audio_;
  std::function<void()> open_sound_;  // opens the sound device of the window's mixer
  std::shared_ptr<frontend::sdl::FittedPictures> fitted_;  // the first screen's pictures, for the window
  std::unique_ptr<engine::Scene> scene_;
  std::future<std::unique_ptr<LocalService>> service_start_;
  std::future<void> load_;
};

}  // namespace bv::app
