#pragma once
// The game service inside the game's own process, for a page that is the whole game: the
// service's rules, storage and content pack, asked in-process by EmbeddedHttpClient instead of
// over a socket. It starts on a thread of its own (the pack is read and the storage opened
// there); until it is ready, requests to it wait.
#include <future>
#include <memory>
#include <string>

#include "server/service_core.h"

namespace bv::app {

class EmbeddedService {
 public:
  EmbeddedService() = default;
  EmbeddedService(const EmbeddedService&) = delete;
  EmbeddedService& operator=(const EmbeddedService&) = delete;

  // Starts it with pictures given under `public_base`; `ready` is called from its thread once
  // it serves. `picture_files`: whether the pack's pictures are to be found on disk too.
  void start(server::ServiceSettings settings, std::string public_base, bool picture_files, server::LogSink log,
             std::function<void()> ready);
  // The service once it serves; null while it starts, or after it failed to.
  [[nodiscard]] const server::ServiceCore* ready();
  // Waits for the start when `wait` and it is under way; rethrows what stopped it (once).
  void take(bool wait);

 private:
  void collect(bool wait);

  std::future<std::unique_ptr<server::ServiceCore>> start_;
  std::unique_ptr<server::ServiceCore> core_;
  std::exception_ptr failed_;
};

}  // namespace bv::app
