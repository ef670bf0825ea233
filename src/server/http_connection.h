#pragma once
// One client connection of HttpServer: reads a request, answers it (on its loop, or on a worker
// when the request may block), and waits for the next while the connection is kept alive.
// Every step but the worker's handler runs on the connection's loop. Deadlines are not timers:
// the loop's sweep closes a connection whose deadline has passed.
#include <atomic>
#include <boost/asio/ip/tcp.hpp>
#include <boost/beast/core/flat_buffer.hpp>
#include <boost/beast/http/parser.hpp>
#include <boost/beast/http/string_body.hpp>
#include <memory>
#include <optional>
#include <string>

#include "server/http_server_core.h"

namespace bv::server::http_detail {

class Connection : public std::enable_shared_from_this<Connection> {
 public:
  Connection(Socket socket, HttpServer::Core& core, Loop& loop);
  ~Connection();
  Connection(const Connection&) = delete;
  Connection& operator=(const Connection&) = delete;

  void start();  // from any thread
  // On the connection's loop:
  void shut();
  void shut_if_idle();  // when it holds no whole request head: it waits for one, or reads one
  [[nodiscard]] bool past_deadline(SteadyClock::time_point now) const { return now >= deadline_; }

 private:
  const HttpServerSettings& settings() const { return core_.settings; }
  void next_request(bool fresh);
  void read_head(SteadyClock::time_point deadline);
  void after_head();
  void read_body();
  void serve();
  void answer(HttpResponse response);
  void refuse(int status);
  void send(HttpResponse response, bool keep);
  void linger();
  void drain_input();
  HttpRequest head_so_far() const;

  Socket socket_;
  HttpServer::Core& core_;
  Loop& loop_;
  boost::beast::flat_buffer buffer_;
  std::optional<boost::beast::http::request_parser<boost::beast::http::string_body>> parser_;
  std::string peer_;     // the client's address, as text
  bool peer_is_proxy_ = false;
  HttpRequest request_;  // the one being answered; a worker has it while its handler runs
  unsigned version_ = 11;
  bool keep_alive_ = false;
  SteadyClock::time_point request_end_;
  std::string head_out_;  // status line and headers of the answer being sent
  std::string body_out_;
  SteadyClock::time_point deadline_ = SteadyClock::time_point::max();
  bool waiting_ = false;  // for the first byte of a request, with nothing of it buffered
  bool in_head_ = false;  // reading a request's line and headers
  std::atomic<bool> closed_ = false;
  unsigned served_ = 0;
  std::size_t drained_ = 0;
};

}  // namespace bv::server::http_detail
