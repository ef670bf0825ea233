#include "server/game_service.h"

#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <stdexcept>
#include <thread>

#include "server/api_routes.h"
#include "server/content_loader.h"
#include "server/resource_manifest.h"
#include "server/sqlite_store.h"
#include "service/protocol/codec.h"

namespace bv::server {
namespace {

constexpr std::size_t keep_alive_requests = 10000;
// The library only notices stop() on an idle kept-alive connection when this runs out,
// so it bounds how long stop() can wait; a reconnect on loopback costs far less.
constexpr time_t keep_alive_s = 2;
constexpr time_t io_timeout_s = 30;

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

// The library listens with a backlog of 5, so a burst of new connections gets dropped
// and retried a second later; listen() again on the bound socket widens the queue.
class ServiceHttp final : public httplib::Server {
 public:
  void widen_backlog() { ::listen(svr_sock_, SOMAXCONN); }
  // Serves on a socket bound by someone else, in place of bind_to_port().
  void adopt(socket_t sock) { svr_sock_ = sock; }
};

// Owns a handed-over listening socket until the server thread takes it.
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

// The local port of a bound socket, or -1.
int bound_port(int fd) {
  sockaddr_storage address{};
  socklen_t size = sizeof address;
  if (::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &size) != 0) return -1;
  if (address.ss_family == AF_INET) return ntohs(reinterpret_cast<const sockaddr_in&>(address).sin_port);
  if (address.ss_family == AF_INET6) return ntohs(reinterpret_cast<const sockaddr_in6&>(address).sin6_port);
  return -1;
}

// Only SO_REUSEADDR: the library's default also sets SO_REUSEPORT, which would let a
// second service share a busy port instead of failing.
void socket_options(socket_t sock) {
  int yes = 1;
  setsockopt(sock, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
}

}  // namespace

struct GameService::Parts {
  ServiceSettings settings;
  LogSink log;
  ContentPack pack;
  std::unique_ptr<SqliteStore> store;
  std::shared_ptr<const Clock> clock;
  std::shared_ptr<RandomSource> random;
  std::unique_ptr<GameRules> rules;
  SessionTable sessions;
  std::unique_ptr<ApiContext> context;
  ServiceHttp server;
  int port = 0;
  std::atomic<bool> listen_ended = false;
  std::thread thread;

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
  if (settings.data_dir.empty()) throw std::runtime_error("the service needs a data folder (data_dir)");
  RuleSettings rules;
  try {
    rules.time_zone = TimeZone::parse(settings.time_zone);
  } catch (const std::invalid_argument& e) {
    throw std::runtime_error(std::string("service.time_zone: ") + e.what());
  }
  rules.starting_coins = settings.starting_coins;
  rules.level_award = settings.level_award;
  rules.vip_cooldown_s = settings.vip_cooldown_s;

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
  p->store = SqliteStore::open(settings.data_dir);
  p->say("Service storage : " + p->store->file().string());

  ServiceHttp& server = p->server;
  server.set_socket_options(socket_options);
  server.set_tcp_nodelay(true);
  server.set_keep_alive_max_count(keep_alive_requests);
  server.set_keep_alive_timeout(keep_alive_s);
  server.set_read_timeout(io_timeout_s);
  server.set_write_timeout(io_timeout_s);
  server.set_payload_max_length(settings.max_body_bytes);
  const auto threads = static_cast<std::size_t>(std::max(1, settings.threads));
  // The library takes ownership of the queue it is handed.
  server.new_task_queue = [threads] { return new httplib::ThreadPool(threads); };
  if (handed.get() >= 0) {
    p->port = bound_port(handed.get());
    if (p->port <= 0) throw std::runtime_error("the listening socket handed to the service is not bound");
  } else if (settings.port == 0) {
    p->port = server.bind_to_any_port(settings.bind);
  } else {
    p->port = server.bind_to_port(settings.bind, settings.port) ? settings.port : -1;
  }
  if (p->port <= 0) {
    throw std::runtime_error("cannot listen on " + settings.bind + ":" + std::to_string(settings.port) +
                             " (port in use, or address not available)");
  }
  if (handed.get() < 0) server.widen_backlog();

  const std::string base = "http://" + host_for_url(settings.bind) + ":" + std::to_string(p->port) + "/";
  PublicLinks links(settings.public_address.empty() ? base : settings.public_address);
  p->clock = settings.clock ? settings.clock : std::make_shared<SystemClock>();
  p->random = settings.random ? settings.random : std::make_shared<SystemRandom>();
  p->rules = std::make_unique<GameRules>(p->pack, links, *p->store, *p->clock, *p->random, rules);

  p->context.reset(new ApiContext{*p->rules, p->sessions, p->pack, std::move(paths), std::move(manifest_path), {},
                                  pack_pictures(p->pack), p->log, {}});
  p->context->manifest_json = protocol::encode(resource_manifest(p->pack, links)).dump();
  install_routes(server, *p->context);
  p->settings = std::move(settings);

  p->thread = std::thread([&server, &ended = p->listen_ended, adopted = handed.get()] {
    if (adopted >= 0) server.adopt(adopted);
    server.listen_after_bind();
    ended = true;
  });
  handed.release();
  // stop() only takes effect once the loop runs, so do not hand out the service before.
  while (!server.is_running() && !p->listen_ended) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  std::unique_ptr<GameService> service(new GameService(std::move(p)));
  service->parts_->say("Service listening : " + service->base_url());
  return service;
}

int GameService::port() const { return parts_->port; }

std::string GameService::base_url() const {
  return "http://" + host_for_url(parts_->settings.bind) + ":" + std::to_string(parts_->port) + "/";
}

std::string GameService::api_link() const { return base_url() + "api/"; }

void GameService::stop() {
  if (!parts_ || !parts_->thread.joinable()) return;
  parts_->server.stop();
  parts_->thread.join();
  parts_->say("Service stopped : " + base_url());
}

}  // namespace bv::server
