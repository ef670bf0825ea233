// The built-in game service behind the C interface of local_service_api.h.
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <exception>
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "server/game_service.h"
#include "server/local_service_api.h"

struct BvLocalService {
  std::unique_ptr<bv::server::GameService> service;
};

namespace {

void copy_error(const std::string& text, char* error, size_t size) {
  if (!error || size == 0) return;
  const size_t n = std::min(text.size(), size - 1);
  std::memcpy(error, text.data(), n);
  error[n] = '\0';
}

bv::server::ServiceSettings settings_for(const char* settings_json, const char* data_dir) {
  bv::server::ServiceSettings s = bv::server::service_settings_from_json(nlohmann::json::parse(settings_json));
  s.bind = "127.0.0.1";
  // One player: connections do not hold a thread, so two loops serve a question set's
  // pictures asked for at once, and a few workers its storage.
  s.threads = 2;
  s.workers = 4;
  s.access_log = false;  // the game's own log keeps to what it had
  s.data_dir = data_dir;
  return s;
}

}  // namespace

extern "C" BvLocalService* bv_local_service_start(const char* settings_json, const char* data_dir, int listen_fd,
                                                   BvLocalServiceLog log, void* log_context, char* error,
                                                   size_t error_size) {
  bv::server::ServiceSettings settings;
  std::unique_ptr<BvLocalService> handle;
  try {
    settings = settings_for(settings_json, data_dir);
    handle = std::make_unique<BvLocalService>();
  } catch (const std::exception& e) {
    ::close(listen_fd);
    copy_error(std::string("service settings: ") + e.what(), error, error_size);
    return nullptr;
  }
  settings.listen_socket = listen_fd;
  try {
    bv::server::LogSink sink;
    if (log) sink = [log, log_context](std::string_view line) { log(log_context, line.data(), line.size()); };
    handle->service = bv::server::GameService::start(std::move(settings), std::move(sink));
    return handle.release();  // the caller frees it through bv_local_service_stop
  } catch (const std::exception& e) {
    copy_error(e.what(), error, error_size);
    return nullptr;
  }
}

extern "C" void bv_local_service_stop(BvLocalService* service) { delete service; }
