#pragma once

// The local game service: the ten protocol endpoints, the pictures and the resource
// manifest of a content pack, over HTTP on one port, with accounts in SQLite.
//
//   bv::server::ServiceSettings s = bv::server::service_settings_from_json(flat_settings);
//   s.data_dir = data_folder / "service";
//   auto service = bv::server::GameService::start(std::move(s), [](std::string_view line) { log(line); });
//   client_settings.APILink = service->api_link();   // "http://127.0.0.1:PORT/api/"
//   ...
//   service.reset();                                   // stops and joins
//
// Tests hold time and prize draws through ServiceSettings::clock and ::random.

#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "server/service_settings.h"

namespace bv::server {

using LogSink = std::function<void(std::string_view line)>;

class GameService {
 public:
  // Loads the content, opens the storage, binds the port and starts serving on a thread
  // of its own. Throws std::runtime_error with a readable message when the content pack
  // has problems, the data folder is not writable, a setting is wrong or the port cannot
  // be bound. `log` receives plain "Label : value" lines from any thread; it may be empty.
  static std::unique_ptr<GameService> start(ServiceSettings settings, LogSink log = {});

  ~GameService();
  GameService(const GameService&) = delete;
  GameService& operator=(const GameService&) = delete;

  int port() const;
  std::string base_url() const;  // "http://127.0.0.1:PORT/"
  std::string api_link() const;  // base_url() + "api/": the client's APILink
  // Stops accepting and closes the connections that hold no request; answers the requests
  // under way (for at most the settings' drain time), then stops.
  void drain();
  // Stops accepting, closes every connection, lets the handlers under way finish and joins
  // the threads. Idempotent; the destructor does it too.
  void stop();

 private:
  struct Parts;
  explicit GameService(std::unique_ptr<Parts> parts);
  std::unique_ptr<Parts> parts_;
};

}  // namespace bv::server
