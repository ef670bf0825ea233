#pragma once
// The game's real scene file with its controllers and the shipped settings (with `overrides`
// on top: "APILink" aims the real HTTP client somewhere; by default at a port nobody listens
// on), sprites from the assets, recording audio, and a data folder with the preference store
// in it: a fresh one, or `data` when given (a second run of the same installation). Frames run
// on the virtual clock.
#include <filesystem>
#include <memory>

#include <unistd.h>

#include "app/game_controllers.h"
#include "engine/prefs.h"
#include "engine/scene.h"
#include "engine/scene_loader.h"
#include "frontend/headless/recording_audio.h"
#include "platform/files/data_folders.h"
#include "platform/files/sprite_files.h"
#include "platform/http/curl_http_client.h"
#include "platform/settings/settings.h"
#include "session/session.h"

namespace bv::test {

inline const std::filesystem::path kAssets = std::filesystem::path(BV_SOURCE_ROOT) / "assets";

struct GameScene {
  static constexpr double kStep = 1.0 / 60.0;
  engine::Log log;
  std::shared_ptr<frontend::headless::RecordingAudio> audio = std::make_shared<frontend::headless::RecordingAudio>(kAssets);
  std::shared_ptr<platform::HttpClient> http = platform::make_curl_http_client({});
  engine::Scene scene{log, platform::sprite_files(kAssets / "sprites", log)};

  engine::Connection poll;
  bool owns_data = false;  // made here, so removed here
  std::filesystem::path data;

  explicit GameScene(const nlohmann::json& overrides = nlohmann::json::object(), std::filesystem::path data_folder = {})
      : owns_data(data_folder.empty()), data(owns_data ? fresh_data_folder() : std::move(data_folder)) {
    log.set_stderr_level(engine::LogLevel::error);
    auto settings = std::make_shared<platform::Settings>(
        platform::Settings::load(std::filesystem::path(BV_SOURCE_ROOT) / "config" / "settings.json"));
    settings->set("APILink", "http://127.0.0.1:9/api/");
    for (const auto& [key, value] : overrides.items()) settings->set(key, value);
    scene.services().put<platform::Settings>(settings);
    scene.services().put<platform::HttpClient>(http);
    scene.services().put<engine::Prefs>(std::make_shared<engine::Prefs>((data / "prefs.sqlite").string(), log));
    // As the game does: "assets_dir" names another asset folder (the puzzles' tests give one).
    platform::DataFolders folders{data, data / "cache"};
    if (const std::string assets = settings->get_string("assets_dir"); !assets.empty()) folders.assets = assets;
    scene.services().put<platform::DataFolders>(std::make_shared<platform::DataFolders>(folders));
    scene.services().put<engine::Audio>(audio);
    poll = scene.before_frame.attach([this] { http->poll(); });
    engine::load_scene(scene, app::game_controllers(), audio.get(), (kAssets / "scene" / "main.json").string());
  }
  ~GameScene() {
    if (owns_data) {
      std::error_code ignored;
      std::filesystem::remove_all(data, ignored);
    }
  }

  void frames(int n) {
    for (int i = 0; i < n; ++i) scene.frame(kStep);
  }

  static std::filesystem::path fresh_data_folder() {
    static int made = 0;
    const auto dir = std::filesystem::temp_directory_path() /
                     ("bv_game_scene_" + std::to_string(::getpid()) + "_" + std::to_string(++made));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    return dir;
  }
};

}  // namespace bv::test
