#pragma once
// The built-in game service, started when no service is configured. It lives in a module
// loaded at that moment, so that its HTTP server and TLS libraries are not bound when the
// game starts.
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "platform/net/listening_socket.h"

struct BvLocalService;

namespace bv::app {

class LocalService {
 public:
  using LogLine = std::function<void(std::string_view line)>;

  // Loads `module` and starts the service on `socket` with the game's flat settings. `log`
  // gets the service's lines from any thread. Throws std::runtime_error with the reason.
  static std::unique_ptr<LocalService> start(const std::filesystem::path& module, const nlohmann::json& settings,
                                             const std::filesystem::path& data_dir, platform::ListeningSocket socket,
                                             LogLine log);

  // Finishes the requests under way and stops.
  ~LocalService();
  LocalService(const LocalService&) = delete;
  LocalService& operator=(const LocalService&) = delete;

 private:
  struct Module;
  LocalService(std::unique_ptr<Module> module, LogLine log);
  static void forward(void* self, const char* line, std::size_t size);

  std::unique_ptr<Module> module_;
  LogLine log_;
  BvLocalService* service_ = nullptr;  // freed through the module's stop function
};

}  // namespace bv::app
