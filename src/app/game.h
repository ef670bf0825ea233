#pragma once
// One run of the game, in its start-up order: settings, log, data folder, the built-in game
// service's socket when no service address is configured, the loading thread (preference
// store, device identifier, the list of sprite files, the scene file and the translations read
// whole, then HTTP client, audio and the scene with its controllers), the built-in service, and
// the run. Where file calls from other threads wait for the main thread (a web page), the files
// are read before the loading thread starts and the main thread writes the log: there each file
// call of the loading thread would wait for a thread busy opening the canvas. What differs
// between a window and a headless run is the front end's (frontend/front_end.h): it says when
// the built-in service starts and how the game runs. What differs between the desktop and a web
// page is the platform's (app/game_platform.h).
// Members are destroyed in reverse order: the start-up threads are joined first, then the
// scene goes, while everything it uses lives.
#include <chrono>
#include <filesystem>
#include <future>
#include <memory>
#include <optional>

#include "app/app_options.h"
#include "app/data_paths.h"
#include "app/game_platform.h"
#include "engine/audio.h"
#include "engine/log.h"
#include "engine/prefs.h"
#include "engine/scene.h"
#include "engine/scene_loader.h"
#include "engine/sprites.h"
#include "frontend/front_end.h"
#include "i18n/messages.h"
#include "platform/device/device_id.h"
#include "platform/http/http_client.h"
#include "platform/settings/settings.h"

namespace bv::app {

class Game {
 public:
  // Throws std::runtime_error with a message for the player when something needed is missing.
  Game(const AppOptions& options, char** environment, std::unique_ptr<frontend::FrontEnd> front_end,
       std::unique_ptr<GamePlatform> platform);
  ~Game();
  Game(const Game&) = delete;
  Game& operator=(const Game&) = delete;

  int run();

 private:
  void load_settings(char** environment);
  void launch_service();
  void take_service(bool wait);
  void load();
  void open_files();
  void open_devices();
  void build_scene();
  void put_messages();
  // Waits for the scene to load; rethrows what stopped it.
  engine::Scene& loaded();
  [[nodiscard]] std::filesystem::path assets() const;
  [[nodiscard]] std::size_t log_file_limit() const;
  [[nodiscard]] long elapsed_ms() const;

  std::chrono::steady_clock::time_point started_ = std::chrono::steady_clock::now();
  AppOptions options_;
  engine::Log log_;
  std::unique_ptr<frontend::FrontEnd> front_end_;
  std::unique_ptr<GamePlatform> platform_;  // holds the built-in service, which outlives the scene
  platform::Settings settings_;
  DataPaths paths_;
  bool service_bound_ = false;
  std::shared_ptr<engine::Prefs> prefs_;
  std::shared_ptr<platform::DeviceId> device_;
  engine::Sprites::Probe sprite_probe_;
  engine::SceneFile scene_file_;
  i18n::CatalogueFiles catalogue_files_;
  std::shared_ptr<platform::HttpClient> http_;
  std::shared_ptr<engine::Audio> audio_;
  std::unique_ptr<engine::Scene> scene_;
  engine::Connections frame_hooks_;  // on the scene's before_frame
  std::future<void> load_;
};

}  // namespace bv::app
