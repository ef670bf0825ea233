#pragma once
// An event-driven HTTP/1.1 server: a few threads run every connection, so idle and slow
// clients cost memory, not threads. Each connection has its own deadlines, a request body
// is refused as soon as it grows past the limit (chunked or not), and stop() closes every
// connection at once.
//
//   auto server = bv::server::HttpServer::bind(settings);   // the port is known from here on
//   server->serve([](const HttpRequest& r) { return answer(r); },
//                 [](int status, const HttpRequest& head) { return refusal(status); });
//   server.reset();   // stops and joins
#include <chrono>
#include <cstddef>
#include <functional>
#include <memory>
#include <string>

#include "server/http_exchange.h"

namespace bv::server {

struct HttpServerSettings {
  std::string bind = "127.0.0.1";
  int port = 0;            // 0: any free port
  int listen_socket = -1;  // a socket already bound and listening, served on instead; taken over
  int threads = 0;  // 0: one per core this process may run on, at least 2
  std::size_t max_body_bytes = 65536;
  std::size_t max_head_bytes = 16384;  // request line and headers
  // A request's line and headers must all be in within this time of its first byte (of the
  // connection's start for its first request).
  std::chrono::milliseconds head_timeout{10000};
  // A kept-alive connection that starts no new request within this time is closed.
  std::chrono::milliseconds idle_timeout{2000};
  std::chrono::milliseconds body_timeout{30000};   // the whole body, from the end of the head
  std::chrono::milliseconds write_timeout{30000};  // the whole answer
  unsigned keep_alive_requests = 10000;            // then the connection is closed
};

// Answers one complete request. Exceptions it lets out become a bare 500.
using HttpHandler = std::function<HttpResponse(const HttpRequest& request)>;
// The answer for a request the server refuses itself: 400 (malformed), 413 (body too
// large), 431 (head too large). `head` holds what was read of it (method and path when known).
using HttpRefusal = std::function<HttpResponse(int status, const HttpRequest& head)>;

class HttpServer {
 public:
  // Binds (or takes over settings.listen_socket); connections wait in the queue until
  // serve(). Throws std::runtime_error when the address cannot be bound.
  static std::unique_ptr<HttpServer> bind(HttpServerSettings settings);
  // Starts the threads that accept and answer. Call once.
  void serve(HttpHandler handler, HttpRefusal refusal);

  ~HttpServer();
  HttpServer(const HttpServer&) = delete;
  HttpServer& operator=(const HttpServer&) = delete;

  [[nodiscard]] int port() const;
  // Stops accepting, closes every connection (a request being answered finishes its handler
  // first) and joins the threads. Idempotent.
  void stop();

  struct Core;  // the server's inside, shared with its connections

 private:
  explicit HttpServer(std::unique_ptr<Core> core);
  std::unique_ptr<Core> core_;
};

}  // namespace bv::server
