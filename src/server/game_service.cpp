#include "server/game_service.h"

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <stdexcept>

#include "server/api_routes.h"
#include "server/http_server.h"
#include "server/content_loader.h"
#include "server/resource_manifest.h"
#include "server/service_metrics.h"
#include "server/store_factory.h"
#include "service/protocol/codec.h"

namespace bv::server {
namespace {

std::string host_for_url(const std::string& bind) {
  if (bind == "0.0.0.0" || bind.empty()) return "127.0.0.1";
  if (bind == "::") return "[::1]";
  return bind.find(':') != std::string::npos ? "[" + bind + "]" : bind;
}

// Paths below api/ without a leading "/"; each must be distinct and plain.
std::string clean_path(std::string path, const std::string& what) {
  while (!path.empty() && path.front() == '/') path.erase(path.begin());
  if (path.empty() || path.find_first_of("?#% ") != std::string::npos) {
    throw std::runtime_error("endpoint path for " + what + " must be a plain non-empty path, not \"" + path + "\"");
  }
  return path;
}

std::unordered_set<std::string> pack_pictures(const ContentPack& pack) {
  std::unordered_set<std::string> out;
  for (const auto& m : pack.main_levels()) {
    out.insert(m.image);
    for (const auto& s : m.sub_levels) {
      out.insert(s.image);
      for (const auto& q : s.questions) {
        if (!q.picture.empty()) out.insert(q.picture);
      }
    }
  }
  return out;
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
  ContentPack pack;
  std::unique_ptr<Store> store;
  std::shared_ptr<const Clock> clock;
  std::shared_ptr<RandomSource> random;
  std::unique_ptr<AccountLimiter> accounts;
  std::unique_ptr<GameRules> rules;
  std::unique_ptr<SessionStore> sessions;
  std::unique_ptr<ApiContext> context;
  ServiceMetrics metrics{request_labels()};
  bool stopped = false;
  std::unique_ptr<HttpServer> server;  // last: it stops before what its requests use

  void say(const std::string& line) const {
    if (log) log(line);
  }

  // Counts every answer, and logs it when asked to: method, endpoint, status and time only
  // (never a cookie, a device or a form).
  void observe(const HttpRequest& request, int status, std::chrono::nanoseconds took) {
    const std::size_t label = request_label(*context, request);
    metrics.observe(label, status, took);
    if (!settings.access_log || !log) return;
    char ms[32];
    std::snprintf(ms, sizeof ms, "%.3f", std::chrono::duration<double, std::milli>(took).count());
    const bool plain = request.method == "GET" || request.method == "POST" || request.method == "HEAD";
    log("Service access : " + (plain ? request.method : std::string("other")) + " " + request_labels()[label] + " " +
        std::to_string(status) + " " + ms + " ms");
  }

  std::string metrics_page() const {
    MetricsGauges g;
    g.open_connections = server->open_connections();
    const WorkerLoad workers = server->worker_load();
    g.workers = workers.threads;
    g.workers_busy = workers.busy;
    g.workers_queued = workers.queued;
    const StoreUse use = store->use();
    g.store_connections = use.connections;
    g.store_busy = use.busy;
    g.store_commits = use.commits;
    g.store_writes = use.writes;
    g.draining = server->draining();
    return metrics.render(g);
  }

  std::optional<std::string> health() const {
    if (server->draining()) return "draining";
    store->read([](StoreTx& tx) { (void)tx.find_user(0); });  // throws when the storage does not answer
    return std::nullopt;
  }
};

GameService::GameService(std::unique_ptr<Parts> parts) : parts_(std::move(parts)) {}

GameService::~GameService() { stop(); }

std::unique_ptr<GameService> GameService::start(ServiceSettings settings, LogSink log) {
  SocketGuard handed(settings.listen_socket);
  auto p = std::make_unique<Parts>();
  p->log = std::move(log);
  if (settings.data_dir.empty() && settings.store_url.empty()) {
    throw std::runtime_error("the service needs a data folder (data_dir) or a store (store.url)");
  }
  RuleSettings rules;
  try {
    rules.time_zone = TimeZone::parse(settings.time_zone);
  } catch (const std::invalid_argument& e) {
    throw std::runtime_error(std::string("service.time_zone: ") + e.what());
  }
  rules.starting_coins = settings.starting_coins;
  rules.level_award = settings.level_award;
  rules.vip_cooldown_s = settings.vip_cooldown_s;
  rules.min_seconds_per_question = settings.min_seconds_per_question;
  rules.completion_burst = settings.completion_burst;
  rules.completion_interval_s = settings.completion_interval_s;

  std::unordered_map<std::string, protocol::Endpoint> paths;
  for (const auto& info : protocol::endpoints()) {
    const std::string path = clean_path(settings.endpoint_path(info.endpoint), std::string(info.setting));
    if (!paths.emplace(path, info.endpoint).second) {
      throw std::runtime_error("two endpoints share the path \"" + path + "\"");
    }
  }
  std::string manifest_path = clean_path(settings.manifest_path, "service.manifest_path");
  if (paths.contains(manifest_path)) {
    throw std::runtime_error("the manifest path \"" + manifest_path + "\" is also an endpoint path");
  }

  const std::filesystem::path content_dir = resolve_content_dir(settings.content_dir);
  p->pack = load_sound_content(content_dir);
  p->say("Service content : " + content_dir.string() + " (" + std::to_string(p->pack.main_levels().size()) +
         " main levels, " + std::to_string(p->pack.sub_level_count()) + " sub levels, " +
         std::to_string(p->pack.question_count()) + " questions)");
  OpenedStore opened = open_store(settings);
  p->say("Service storage : " + opened.where);
  p->sessions = open_sessions(settings, opened);
  p->store = std::move(opened.store);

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
  const int port = p->server->port();

  const std::string base = "http://" + host_for_url(settings.bind) + ":" + std::to_string(port) + "/";
  PublicLinks links(settings.public_address.empty() ? base : settings.public_address);
  p->clock = settings.clock ? settings.clock : std::make_shared<SystemClock>();
  p->random = settings.random ? settings.random : std::make_shared<SystemRandom>();
  p->accounts = std::make_unique<AccountLimiter>(settings.account_limit, settings.account_window_s);
  p->rules = std::make_unique<GameRules>(p->pack, links, *p->store, *p->clock, *p->random, *p->accounts, rules);

  p->context.reset(new ApiContext{*p->rules, *p->sessions, *p->clock, p->pack, std::move(paths),
                                  std::move(manifest_path), {}, pack_pictures(p->pack), p->log, {}, {}, {}, {}});
  p->context->manifest_json = protocol::encode(resource_manifest(p->pack, links)).dump();
  p->settings = std::move(settings);
  Parts& parts = *p;
  p->context->health = [&parts] { return parts.health(); };
  p->context->metrics = [&parts] { return parts.metrics_page(); };
  p->context->repeated = [&parts](std::size_t endpoint) { parts.metrics.repeated(endpoint); };
  const ApiContext& context = *p->context;
  p->server->serve(HttpHandlers{
      [&context](const HttpRequest& request) { return answer_request(context, request); },
      [&context](int status, const HttpRequest& head) { return refuse_request(context, status, head); },
      [&context](const HttpRequest& request) { return may_block(context, request); },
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

void GameService::drain() {
  if (!parts_ || !parts_->server || parts_->stopped) return;
  parts_->say("Service draining : " + base_url());
  parts_->server->drain(parts_->settings.drain_time);
  stop();
}

void GameService::stop() {
  if (!parts_ || !parts_->server || parts_->stopped) return;
  parts_->server->stop();
  parts_->stopped = true;
  parts_->say("Service stopped : " + base_url());
}

}  // namespace bv::server
