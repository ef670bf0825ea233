#include "server/game_service.h"

#include <unistd.h>

#include <stdexcept>

#include "server/http_server.h"
#include "server/play_files.h"
#include "server/service_core.h"

namespace bv::server {
namespace {

std::string host_for_url(const std::string& bind) {
  if (bind == "0.0.0.0" || bind.empty()) return "127.0.0.1";
  if (bind == "::") return "[::1]";
  return bind.find(':') != std::string::npos ? "[" + bind + "]" : bind;
}

// Owns a handed-over listening socket until the HTTP server takes it.
class SocketGuard {
 public:
  explicit SocketGuard(int fd) : fd_(fd) {}
  ~SocketGuard() {
    if (fd_ >= 0) ::close(fd_);
  }
  SocketGuard(const SocketGuard&) = delete;
  SocketGuard& operator=(const SocketGuard&) = delete;
  [[nodiscard]] int get() const { return fd_; }
  void release() { fd_ = -1; }

 private:
  int fd_;
};

}  // namespace

struct GameService::Parts {
  ServiceSettings settings;
  LogSink log;
  std::unique_ptr<ServiceCore> core;
  bool stopped = false;
  std::unique_ptr<HttpServer> server;  // last: it stops before what its requests use

  void say(const std::string& line) const {
    if (log) log(line);
  }
};

GameService::GameService(std::unique_ptr<Parts> parts) : parts_(std::move(parts)) {}

GameService::~GameService() { stop(); }

std::unique_ptr<GameService> GameService::start(ServiceSettings settings, LogSink log) {
  SocketGuard handed(settings.listen_socket);
  auto p = std::make_unique<Parts>();
  p->log = std::move(log);
  p->core = ServiceCore::open(settings, p->log);

  HttpServerSettings http;
  http.bind = settings.bind;
  http.port = settings.port;
  http.listen_socket = handed.get();
  http.threads = settings.threads;
  http.max_body_bytes = settings.max_body_bytes;
  handed.release();  // the server takes the socket over, and closes it when it fails
  p->server = HttpServer::bind(http);
  const int port = p->server->port();

  p->core->serve_at("http://" + host_for_url(settings.bind) + ":" + std::to_string(port) + "/");
  p->settings = std::move(settings);
  const ServiceCore& core = *p->core;
  p->server->serve([&core, play = p->settings.play_dir](const HttpRequest& request) {
                     if (!play.empty()) {
                       if (auto file = play_file(play, request)) return std::move(*file);
                     }
                     return core.answer(request);
                   },
                   [&core](int status, const HttpRequest& head) { return core.refuse(status, head); });
  std::unique_ptr<GameService> service(new GameService(std::move(p)));
  service->parts_->say("Service listening : " + service->base_url());
  return service;
}

int GameService::port() const { return parts_->server ? parts_->server->port() : -1; }

std::string GameService::base_url() const {
  return "http://" + host_for_url(parts_->settings.bind) + ":" + std::to_string(port()) + "/";
}

std::string GameService::api_link() const { return base_url() + "api/"; }

void GameService::stop() {
  if (!parts_ || !parts_->server || parts_->stopped) return;
  parts_->server->stop();
  parts_->stopped = true;
  parts_->say("Service stopped : " + base_url());
}

}  // namespace bv::server
