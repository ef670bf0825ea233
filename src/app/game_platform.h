#pragma once
// What the game takes from the system it runs on, beside its front end: the built-in game
// service (for a game with no service address), the HTTP client, and the platform's toasts,
// share, address opener and reachability. The desktop's (desktop_platform.h) or a web
// page's (web_platform.h).
#include <filesystem>
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/log.h"
#include "engine/scene.h"
#include "platform/http/http_client.h"
#include "platform/http/http_settings.h"
#include "platform/settings/settings.h"

namespace bv::app {

class GamePlatform {
 public:
  GamePlatform() = default;
  virtual ~GamePlatform() = default;
  GamePlatform(const GamePlatform&) = delete;
  GamePlatform& operator=(const GamePlatform&) = delete;

  // Readies the built-in service and gives its APILink, known at once; requests sent before
  // it has started wait for it. Called only when no service address is configured.
  [[nodiscard]] virtual std::string bind_service(engine::Log& log) = 0;
  // Starts the readied service on a thread of its own with the game's flat settings; `ready`
  // is called from that thread once it serves. Does nothing when none was readied.
  virtual void launch_service(const nlohmann::json& settings, const std::filesystem::path& data, engine::Log& log,
                              std::function<void()> ready) = 0;
  // Takes the started service once it is ready (or waits, with `wait`); rethrows what stopped it.
  virtual void take_service(bool wait) = 0;

  // The HTTP client the game's requests go through.
  [[nodiscard]] virtual std::shared_ptr<platform::HttpClient> http_client(const platform::HttpSettings& settings) = 0;

  // Puts the platform's toasts, share, address opener and network reachability into the
  // scene's services. Throws platform::SettingsError for a setting it cannot take.
  virtual void put_services(engine::Scene& scene, const platform::Settings& settings, engine::Log& log) = 0;

  // Whether a file call from any thread but the main one waits for the main thread (a web
  // page's files live on the page's thread, and each call from another thread is a trip there).
  [[nodiscard]] virtual bool files_wait_for_main_thread() const { return false; }
};

}  // namespace bv::app
