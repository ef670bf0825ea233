#pragma once
// The inside of HttpServer, shared by the server and its connections (not for other users).
#include <atomic>
#include <boost/asio/executor_work_guard.hpp>
#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/steady_timer.hpp>
#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <thread>
#include <unordered_map>
#include <vector>

#include "server/http_server.h"
#include "server/loop_inbox.h"

namespace bv::server {

namespace http_detail {

class Connection;
using SteadyClock = std::chrono::steady_clock;
using Executor = boost::asio::io_context::executor_type;
// Sockets bound to their loop's own executor type: no type-erased executor on every operation.
using Socket = boost::asio::basic_stream_socket<boost::asio::ip::tcp, Executor>;
using Acceptor = boost::asio::basic_socket_acceptor<boost::asio::ip::tcp, Executor>;
using Timer = boost::asio::basic_waitable_timer<SteadyClock, boost::asio::wait_traits<SteadyClock>, Executor>;

// One event loop and its thread, with the connections it runs. `live` and `sweeping` are
// touched only on the loop's own thread. `live` comes first: connections still held by the
// loop's handlers leave it when the loop goes. Workers hand their answers over through
// `inbox`, never through `ioc`.
struct Loop {
  std::unordered_map<Connection*, std::weak_ptr<Connection>> live;
  boost::asio::io_context ioc{1};
  boost::asio::executor_work_guard<Executor> keep{ioc.get_executor()};
  Timer sweep{ioc.get_executor()};
  LoopInbox inbox{ioc};
  bool sweeping = false;
  std::thread thread;
};

}  // namespace http_detail

struct HttpServer::Core {
  HttpServerSettings settings;
  HttpHandlers handlers;
  std::atomic<bool> stopping = false;
  std::atomic<bool> draining = false;
  std::atomic<std::size_t> open = 0;  // connections enrolled and not yet gone
  int port = 0;
  std::chrono::milliseconds sweep_every{100};  // how often a loop looks for connections past their deadline
  std::unique_ptr<WorkerPool> workers;
  // The loops come after what their handlers use, so they go first.
  std::vector<std::unique_ptr<http_detail::Loop>> loops;
  std::optional<http_detail::Acceptor> acceptor;  // on the first loop
  std::optional<http_detail::Timer> accept_retry;
  bool serving = false;  // the loops' threads run
  bool stopped = false;
  std::size_t next_loop = 0;  // the acceptor's: where the next connection goes

  explicit Core(HttpServerSettings s);
  // Called on the connection's loop. False when the server is stopping (the connection closes).
  bool enrol(http_detail::Loop& loop, http_detail::Connection* c, std::weak_ptr<http_detail::Connection> handle);
  void leave(http_detail::Loop& loop, http_detail::Connection* c);
  void accept();
  void open_socket(HttpServerSettings& s);
  void sweep(http_detail::Loop& loop);
  // Runs `work` on every loop's thread (with the loop), or here when no loop runs yet.
  void on_every_loop(const std::function<void(http_detail::Loop&)>& work);
  void close_acceptor();
};

}  // namespace bv::server
