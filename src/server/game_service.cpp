/*
 * Assembles a running game service from a store, a core and an HTTP server, and takes it down
 * again. Starting goes in a fixed order: storage and core first, then the port, then the health,
 * metrics and repeat callbacks in the core's context, and the server answers requests only after
 * that. A request tries the play files first when a play folder is set, and otherwise goes to the
 * core; the observer then counts the answer and may log it. The callbacks and handlers hold plain
 * references into Parts, so Parts has to outlive the server's threads, which stopping joins.
 */
#include "server/game_service.h"

#include <unistd.h>

#include <charconv>
#include <stdexcept>

#include "server/http_server.h"
#include "server/play_files.h"
#include "server/service_core.h"
#include "server/service_metrics.h"
#include "server/store_factory.h"

namespace bv::server {
namespace {

// A wildcard bind address is nothing a client can connect to, so it becomes loopback. Other IPv6
// addresses get the brackets a URL needs to tell their colons from the port's: "::1" gives
// "[::1]".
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

// The store the settings name (SQLite or PostgreSQL) and the sessions beside it.
CoreStorage storage_for(const ServiceSettings& settings) {
  if (settings.data_dir.empty() && settings.store_url.empty()) {
    throw std::runtime_error("the service needs a data folder (data_dir) or a store (store.url)");
  }
  OpenedStore opened = open_store(settings);
  CoreStorage out;
  // Has to run before the moves below, because it is handed the opened store that they empty.
  out.sessions = open_sessions(settings, opened);
  out.store = std::move(opened.store);
  out.where = std::move(opened.where);
  return out;
}

}  // namespace

struct GameService::Parts {
  ServiceSettings settings;
  LogSink log;
  std::unique_ptr<ServiceCore> core;
  ServiceMetrics metrics{request_labels()};
  // Set once the server has stopped; later calls to drain() and stop() then return early and log
  // nothing.
  bool stopped = false;
  std::unique_ptr<HttpServer> server;  // last: it stops before what its requests use

  void say(const std::string& line) const {
    if (log) log(line);
  }

  // Counts every answer, and logs it when asked to: method, endpoint, status and time only
  // (never a cookie, a device or a form).
  void observe(const HttpRequest& request, int status, std::chrono::nanoseconds took) {
    // An index into request_labels(), the same list the metrics were built with, so one number
    // serves both the counter and the log line.
    const std::size_t label = request_label(core->context(), request);
    metrics.observe(label, status, took);
    if (!settings.access_log || !log) return;
    // Room enough for any duration: 64 bits of nanoseconds reach about 9.2e12 ms, which is 13
    // digits, a point, 3 decimals and perhaps a sign, 18 characters in all.
    char ms[32];
    const double took_ms = std::chrono::duration<double, std::milli>(took).count();
    // to_chars: printf's formatting of a double was a fifth of this line's cost.
    const auto end = std::to_chars(ms, ms + sizeof ms, took_ms, std::chars_format::fixed, 3).ptr;
    // The method is text the client chose, so only these three names are written out and the rest
    // share one word.
    const bool plain = request.method == "GET" || request.method == "POST" || request.method == "HEAD";
    log("Service access : " + (plain ? request.method : std::string("other")) + " " + request_labels()[label] + " " +
        std::to_string(status) + " " + std::string(ms, end) + " ms");
  }

  std::string metrics_page() const {
    MetricsGauges g;
    g.open_connections = server->open_connections();
    const WorkerLoad workers = server->worker_load();
    g.workers = workers.threads;
    g.workers_busy = workers.busy;
    g.workers_queued = workers.queued;
    const StoreUse use = core->store().use();
    g.store_connections = use.connections;
    g.store_busy = use.busy;
    g.store_commits = use.commits;
    g.store_writes = use.writes;
    g.draining = server->draining();
    return metrics.render(g);
  }

  // An empty result means healthy. Draining is looked at first and answers without touching the
  // store; a storage failure leaves as an exception, not as text.
  std::optional<std::string> health() const {
    if (server->draining()) return "draining";
    core->store().read([](StoreTx& tx) { (void)tx.find_user(0); });  // throws when the storage does not answer
    return std::nullopt;
  }
};

GameService::GameService(std::unique_ptr<Parts> parts) : parts_(std::move(parts)) {}

GameService::~GameService() { stop(); }

std::unique_ptr<GameService> GameService::start(ServiceSettings settings, LogSink log) {
  // Guards the socket before anything else can throw, so a failure to open the storage or the core
  // still closes it.
  SocketGuard handed(settings.listen_socket);
  auto p = std::make_unique<Parts>();
  p->log = std::move(log);
  p->core = ServiceCore::open(settings, p->log, true, storage_for(settings));

  HttpServerSettings http;
  http.bind = settings.bind;
  http.port = settings.port;
  http.listen_socket = handed.get();
  http.threads = settings.threads;
  http.workers = settings.workers;
  http.trusted_proxies = settings.trusted_proxies;
  http.max_body_bytes = settings.max_body_bytes;
  handed.release();  // the server takes the socket over, and closes it when it fails
  p->server = HttpServer::bind(http);
  // Asked of the server, since with port 0 or a handed-over socket the settings do not tell the
  // real port.
  const int port = p->server->port();

  p->core->serve_at("http://" + host_for_url(settings.bind) + ":" + std::to_string(port) + "/");
  // Moved only now, because the lines above still read settings; from here on p->settings is the
  // one to use.
  p->settings = std::move(settings);
  // This reference stays good when p moves into the service below: the move passes on the pointer,
  // and Parts keeps its place on the heap.
  Parts& parts = *p;
  ApiContext& context = p->core->context();
  // These callbacks must be in place before serve(), after which other threads may already be
  // answering requests.
  context.health = [&parts] { return parts.health(); };
  context.metrics = [&parts] { return parts.metrics_page(); };
  context.repeated = [&parts](std::size_t endpoint) { parts.metrics.repeated(endpoint); };
  const ServiceCore& core = *p->core;
  const std::filesystem::path play = p->settings.play_dir;
  p->server->serve(HttpHandlers{
      [&core, play](const HttpRequest& request) {
        // When play_file() returns nothing the request falls through to the core.
        if (!play.empty()) {
          if (auto file = play_file(play, request)) return std::move(*file);
        }
        return core.answer(request);
      },
      [&core](int status, const HttpRequest& head) { return core.refuse(status, head); },
      // The web game's files are read from disk, as pictures are.
      [&core, play](const HttpRequest& request) {
        // True sends the request to a worker, if there are any, so a slow read does not hold up
        // the other connections of its loop.
        return may_block(core.context(), request) || (!play.empty() && request.path.starts_with(kPlayPrefix));
      },
      [&parts](const HttpRequest& request, int status, std::chrono::nanoseconds took) {
        parts.observe(request, status, took);
      }});
  std::unique_ptr<GameService> service(new GameService(std::move(p)));
  service->parts_->say("Service listening : " + service->base_url());
  return service;
}

int GameService::port() const { return parts_->server ? parts_->server->port() : -1; }

std::string GameService::base_url() const {
  return "http://" + host_for_url(parts_->settings.bind) + ":" + std::to_string(port()) + "/";
}

std::string GameService::api_link() const { return base_url() + "api/"; }

// The server's own drain() ends by stopping it, so the stop() here finds that work done and only
// sets the flag and logs.
void GameService::drain() {
  if (!parts_ || !parts_->server || parts_->stopped) return;
  parts_->say("Service draining : " + base_url());
  parts_->server->drain(parts_->settings.drain_time);
  stop();
}

// The server object is kept after it stops, so port() and base_url() still work, also for the log
// line below.
void GameService::stop() {
  if (!parts_ || !parts_->server || parts_->stopped) return;
  parts_->server->stop();
  parts_->stopped = true;
  parts_->say("Service stopped : " + base_url());
}

}  // namespace bv::server
