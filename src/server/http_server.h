#pragma once
// An event-driven HTTP/1.1 server: one event loop per thread, each running its own share of
// the connections, so idle and slow clients cost memory, not threads, and no loop waits for
// another. Requests that may wait (on storage) are answered on worker threads, so a slow one
// never holds up the other connections of its loop. Each connection has its own deadlines, a
// request body is refused as soon as it grows past the limit (chunked or not), drain() lets
// requests under way finish, and stop() closes every connection at once.
//
//   auto server = bv::server::HttpServer::bind(settings);   // the port is known from here on
//   server->serve({.answer = [](const HttpRequest& r) { return answer(r); },
//                  .refusal = [](int status, const HttpRequest& head) { return refusal(status); },
//                  .blocking = [](const HttpRequest& r) { return needs_storage(r); }});
//   server.reset();   // stops and joins
#include <chrono>
#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "server/http_exchange.h"
#include "server/worker_pool.h"

namespace bv::server {

struct HttpServerSettings {
  std::string bind = "127.0.0.1";
  int port = 0;            // 0: any free port
  int listen_socket = -1;  // a socket already bound and listening, served on instead; taken over
  int threads = 0;  // event loops, a thread each; 0: one per core this process may run on, at least 2
  int workers = 0;  // threads for the blocking requests; 0: none, every request is answered on its loop
  // The workers run this many nice steps below the loops, so a busy core goes to the loops
  // first and the requests they answer themselves (the main level list) never queue behind
  // storage work.
  int worker_nice = 19;
  // The time slice the loops ask the kernel for: shorter than the workers' (about 3 ms), so a
  // loop that wakes takes its core from a worker at once instead of at the end of its slice.
  std::chrono::microseconds loop_slice{100};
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
  // Proxies (nginx) whose X-Forwarded-For is believed: a request from one of these addresses
  // has as its peer the last address of that header.
  std::vector<std::string> trusted_proxies;
};

// Answers one complete request. Exceptions it lets out become a bare 500.
using HttpHandler = std::function<HttpResponse(const HttpRequest& request)>;
// The answer for a request the server refuses itself: 400 (malformed), 413 (body too
// large), 431 (head too large). `head` holds what was read of it (method and path when known).
using HttpRefusal = std::function<HttpResponse(int status, const HttpRequest& head)>;
// Whether answering a request may wait; those are answered on the worker threads.
using HttpBlocking = std::function<bool(const HttpRequest& request)>;
// Told of every answer on the loop's thread once it is ready: the request (only its head for a
// refusal), its status and the time from the end of the request to the answer.
using HttpObserver = std::function<void(const HttpRequest& request, int status, std::chrono::nanoseconds took)>;

struct HttpHandlers {
  HttpHandler answer;
  HttpRefusal refusal;    // empty: a bare text answer
  HttpBlocking blocking;  // empty: nothing blocks
  HttpObserver observer;  // empty: nobody is told
};

class HttpServer {
 public:
  // Binds (or takes over settings.listen_socket); connections wait in the queue until
  // serve(). Throws std::runtime_error when the address cannot be bound.
  static std::unique_ptr<HttpServer> bind(HttpServerSettings settings);
  // Starts the threads that accept and answer. Call once.
  void serve(HttpHandlers handlers);
  void serve(HttpHandler answer, HttpRefusal refusal) { serve(HttpHandlers{std::move(answer), std::move(refusal), {}, {}}); }

  ~HttpServer();
  HttpServer(const HttpServer&) = delete;
  HttpServer& operator=(const HttpServer&) = delete;

  [[nodiscard]] int port() const;
  [[nodiscard]] std::size_t open_connections() const;
  [[nodiscard]] WorkerLoad worker_load() const;
  [[nodiscard]] bool draining() const;

  // Stops accepting and closes the connections that hold no whole request head (idle, or
  // still sending one); the requests under way are read and answered (with "Connection:
  // close") and their connections closed. Returns once none is left, or after `within`, and
  // then stops.
  void drain(std::chrono::milliseconds within);
  // Stops accepting, closes every connection (a request being answered finishes its handler
  // first) and joins the threads. Idempotent.
  void stop();

  struct Core;  // the server's inside, shared with its connections

 private:
  explicit HttpServer(std::unique_ptr<Core> core);
  std::unique_ptr<Core> core_;
};

}  // namespace bv::server
