/*
 * Serves HTTP connections on several event loops, one thread each, with an optional pool of
 * workers for requests that may block. Binding opens the socket and serving starts the threads;
 * the acceptor lives on the first loop and deals new sockets out to the loops in turn. A loop's
 * list of connections is touched on that loop's thread once serving has begun, so work from other
 * threads is posted to it. Stopping keeps a strict order: acceptor and connections are closed, the
 * workers are joined while the loops can still take what they hand back, and the loops' threads
 * are joined last.
 */
#include "server/http_server.h"

#include <sched.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/post.hpp>
#include <stdexcept>
#include <thread>

#include "server/http_connection.h"
#include "server/http_server_core.h"
#include "server/thread_scheduling.h"

namespace bv::server {
namespace {

namespace net = boost::asio;
using tcp = net::ip::tcp;
using http_detail::Connection;
using http_detail::Loop;
using http_detail::SteadyClock;
using error_code = boost::system::error_code;

// A failed accept for want of descriptors is tried again after this pause, not at once.
constexpr std::chrono::milliseconds accept_pause{50};

// A positive number is taken as it is. Otherwise the cores this process may run on decide, with 2
// as the least: one usable core gives 2, eight give 8, and a failed query gives 2.
int thread_count(int asked) {
  if (asked > 0) return asked;
  cpu_set_t cores;
  CPU_ZERO(&cores);
  const int usable = sched_getaffinity(0, sizeof cores, &cores) == 0 ? CPU_COUNT(&cores) : 2;
  return std::max(2, usable);
}

// Deadlines are looked at this often: a quarter of the shortest, within 10 to 100 ms.
std::chrono::milliseconds sweep_interval(const HttpServerSettings& s) {
  const auto shortest = std::min({s.head_timeout, s.idle_timeout, s.body_timeout, s.write_timeout});
  // A shortest timeout of 200 ms gives 50 ms, and one of 5 s is held to 100 ms. A connection can
  // therefore outlive its deadline by about one interval.
  return std::clamp(shortest / 4, std::chrono::milliseconds(10), std::chrono::milliseconds(100));
}

bool out_of_resources(const error_code& ec) {
  return ec == net::error::no_descriptors || ec == net::error::no_buffer_space || ec == net::error::no_memory ||
         ec.value() == ENFILE;
}

// The loop's connections, held while something is done to each (which may end them).
std::vector<std::shared_ptr<Connection>> connections_of(const Loop& loop) {
  std::vector<std::shared_ptr<Connection>> all;
  for (const auto& [raw, handle] : loop.live) {
    // The lock fails when the last owner has let go but the destructor has not yet taken the entry
    // out; such a connection is skipped.
    if (auto c = handle.lock()) all.push_back(std::move(c));
  }
  return all;
}

// Returns -1 when the descriptor is not a socket, which open_socket() then refuses like any family
// other than IPv4 and IPv6.
int family_of(int fd) {
  sockaddr_storage address{};
  socklen_t size = sizeof address;
  if (::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &size) != 0) return -1;
  return address.ss_family;
}

}  // namespace

HttpServer::Core::Core(HttpServerSettings s) : settings(std::move(s)), sweep_every(sweep_interval(settings)) {
  for (int i = 0; i < settings.threads; ++i) loops.push_back(std::make_unique<Loop>());
  // bind() has made the thread count at least 1, so there is a first loop. The acceptor and its
  // retry timer share it, so their handlers never run at the same time.
  acceptor.emplace(loops.front()->ioc.get_executor());
  accept_retry.emplace(loops.front()->ioc.get_executor());
  if (settings.workers > 0) {
    workers = std::make_unique<WorkerPool>(static_cast<std::size_t>(settings.workers), settings.worker_nice);
  }
}

// Called on the connection's own loop, so the list needs no lock. On false the connection is not
// counted and its caller shuts it.
bool HttpServer::Core::enrol(Loop& loop, Connection* c, std::weak_ptr<Connection> handle) {
  if (stopping || draining) return false;
  loop.live.emplace(c, std::move(handle));
  ++open;
  if (!loop.sweeping) sweep(loop);
  return true;
}

void HttpServer::Core::leave(Loop& loop, Connection* c) {
  // A connection that enrol() turned away also comes here from its destructor; counting only a
  // real removal keeps open right.
  if (loop.live.erase(c) > 0) --open;
}

// Only while the loop has connections, so an idle service does not wake up at all.
void HttpServer::Core::sweep(Loop& loop) {
  loop.sweeping = true;
  loop.sweep.expires_after(sweep_every);
  loop.sweep.async_wait([this, &loop](const error_code& ec) {
    // Cleared before anything else, so that when no new sweep is set below, the next enrol()
    // starts one.
    loop.sweeping = false;
    if (ec || stopping) return;
    const auto now = SteadyClock::now();
    for (const auto& c : connections_of(loop)) {
      if (c->past_deadline(now)) c->shut();
    }
    if (!loop.live.empty()) sweep(loop);
  });
}

void HttpServer::Core::accept() {
  // Takes the loops in turn: with 3 loops, a next_loop of 4 picks loop 1. The accepted socket is
  // tied to that loop's executor.
  Loop& target = *loops[next_loop++ % loops.size()];
  acceptor->async_accept(target.ioc.get_executor(), [this, &target](const error_code& ec, http_detail::Socket socket) {
    if (ec == net::error::operation_aborted || !acceptor->is_open()) return;
    if (ec && out_of_resources(ec)) {
      // The waiting connection stays in the queue, so accepting again at once would fail again and
      // keep the thread spinning.
      accept_retry->expires_after(accept_pause);
      accept_retry->async_wait([this](const error_code& wait_ec) {
        if (!wait_ec && acceptor->is_open()) accept();
      });
      return;
    }
    // Any other error costs only the connection it came with, and accepting goes on.
    if (!ec) std::make_shared<Connection>(std::move(socket), *this, target)->start();
    accept();
  });
}

void HttpServer::Core::close_acceptor() {
  error_code ec;
  acceptor->close(ec);
  accept_retry->cancel();
}

void HttpServer::Core::on_every_loop(const std::function<void(Loop&)>& work) {
  for (auto& loop : loops) {
    // Before serving there are no loop threads, so the work runs right here. Afterwards it is
    // posted with its own copy of the function, as it may run after this call has returned.
    if (serving) {
      net::post(loop->ioc, [work, &l = *loop] { work(l); });
    } else {
      work(*loop);
    }
  }
}

void HttpServer::Core::open_socket(HttpServerSettings& s) {
  error_code ec;
  if (s.listen_socket >= 0) {
    const int fd = s.listen_socket;
    // The descriptor is now held in fd alone; the failure path below closes it, and on success the
    // acceptor owns it.
    s.listen_socket = -1;
    const int family = family_of(fd);
    if (family == AF_INET || family == AF_INET6) acceptor->assign(family == AF_INET ? tcp::v4() : tcp::v6(), fd, ec);
    if (family != AF_INET && family != AF_INET6) ec = net::error::invalid_argument;
    if (ec) {
      ::close(fd);
      throw std::runtime_error("the listening socket handed to the service is not a bound TCP socket");
    }
  } else {
    const auto address = net::ip::make_address(s.bind, ec);
    const std::string where = s.bind + ":" + std::to_string(s.port);
    if (ec) throw std::runtime_error("cannot listen on " + where + " (not an IP address)");
    const tcp::endpoint endpoint(address, static_cast<unsigned short>(s.port));
    // SO_REUSEADDR only: a second service on a busy port must fail, not share it.
    acceptor->open(endpoint.protocol(), ec);
    if (!ec) acceptor->set_option(tcp::acceptor::reuse_address(true), ec);
    if (!ec) acceptor->bind(endpoint, ec);
    if (!ec) acceptor->listen(net::socket_base::max_listen_connections, ec);
    if (ec) throw std::runtime_error("cannot listen on " + where + " (port in use, or address not available)");
  }
  // Read back from the socket: for a requested port 0 this is the one the system picked, and a
  // handed-over socket that was never bound shows up as 0.
  port = acceptor->local_endpoint(ec).port();
  if (ec || port <= 0) throw std::runtime_error("the listening socket handed to the service is not bound");
}

HttpServer::HttpServer(std::unique_ptr<Core> core) : core_(std::move(core)) {}

HttpServer::~HttpServer() { stop(); }

std::unique_ptr<HttpServer> HttpServer::bind(HttpServerSettings settings) {
  settings.threads = thread_count(settings.threads);
  auto core = std::make_unique<Core>(settings);
  core->open_socket(settings);
  return std::unique_ptr<HttpServer>(new HttpServer(std::move(core)));
}

void HttpServer::serve(HttpHandlers handlers) {
  Core& c = *core_;
  if (c.serving || c.stopped) throw std::logic_error("HttpServer::serve called twice");
  c.handlers = std::move(handlers);
  // The first accept is set up before any loop runs; its completion waits until the first loop's
  // thread calls run().
  c.accept();
  for (auto& loop : c.loops) {
    loop->inbox.start();
    loop->thread = std::thread([&l = *loop, slice = c.settings.loop_slice] {
      ask_for_time_slice(slice);
      for (;;) {
        try {
          // Returns when the loop has no work left. After an exception, calling it again carries
          // on with the remaining handlers.
          l.ioc.run();
          return;
        } catch (...) {
          // A handler that throws loses its own connection only; the loop goes on.
        }
      }
    });
  }
  c.serving = true;
}

int HttpServer::port() const { return core_->port; }

std::size_t HttpServer::open_connections() const { return core_->open; }

WorkerLoad HttpServer::worker_load() const { return core_->workers ? core_->workers->load() : WorkerLoad{}; }

bool HttpServer::draining() const { return core_->draining || core_->stopping; }

void HttpServer::drain(std::chrono::milliseconds within) {
  Core& c = *core_;
  if (c.stopped) return;
  const auto until = SteadyClock::now() + within;
  // Set before the loops are told, so that new connections are turned away and answered ones are
  // no longer kept alive; open then falls as requests finish. With a time of 0 there is no wait
  // and stop() follows directly.
  c.draining = true;
  if (c.serving) {
    net::post(c.loops.front()->ioc, [&c] { c.close_acceptor(); });
    c.on_every_loop([](Loop& loop) {
      for (const auto& s : connections_of(loop)) s->shut_if_idle();
    });
    while (c.open > 0 && SteadyClock::now() < until) std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  stop();
}

// Must not be called from a loop or worker thread, because it joins them and a thread cannot wait
// for itself.
void HttpServer::stop() {
  if (!core_ || core_->stopped) return;
  Core& c = *core_;
  c.stopped = true;
  c.stopping = true;
  if (!c.serving) {
    c.close_acceptor();
    return;
  }
  net::post(c.loops.front()->ioc, [&c] { c.close_acceptor(); });
  c.on_every_loop([](Loop& loop) {
    // Shutting marks the connection closed, so a worker job that has not begun skips its handler,
    // and an answer that comes back later is dropped.
    for (const auto& s : connections_of(loop)) s->shut();
    loop.sweep.cancel();
  });
  // Handlers under way finish; their answers go back to the loops, which still run.
  if (c.workers) c.workers->join();
  // Only after the workers are joined, since the last thing a worker does is post its answer and
  // its hold on the connection to this inbox.
  c.on_every_loop([](Loop& loop) { loop.inbox.close(); });
  for (auto& loop : c.loops) loop->keep.reset();
  for (auto& loop : c.loops) {
    if (loop->thread.joinable()) loop->thread.join();
  }
}

}  // namespace bv::server
