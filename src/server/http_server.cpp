#include "server/http_server.h"

#include <sched.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <boost/asio/dispatch.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/post.hpp>
#include <boost/asio/steady_timer.hpp>
#include <boost/asio/strand.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <thread>
#include <unordered_map>
#include <vector>

namespace bv::server {
namespace {

namespace net = boost::asio;
namespace beast = boost::beast;
namespace http = beast::http;
using tcp = net::ip::tcp;
using SteadyClock = std::chrono::steady_clock;

// After refusing a request the rest of its body is read and dropped for a moment, up to this
// much, so the client sees the answer instead of a reset; then the connection is closed.
constexpr std::size_t drain_bytes = 256 * 1024;
constexpr std::chrono::milliseconds drain_time{1000};
// A failed accept for want of descriptors is tried again after this pause, not at once.
constexpr std::chrono::milliseconds accept_pause{50};

class Session;

int thread_count(int asked) {
  if (asked > 0) return asked;
  cpu_set_t cores;
  CPU_ZERO(&cores);
  const int usable = sched_getaffinity(0, sizeof cores, &cores) == 0 ? CPU_COUNT(&cores) : 2;
  return std::max(2, usable);
}

HttpResponse bare(int status, std::string text) {
  return HttpResponse{status, "text/plain", std::move(text), {}};
}

}  // namespace

struct HttpServer::Core {
  HttpServerSettings settings;
  HttpHandler handler;
  HttpRefusal refusal;
  std::mutex mutex;  // guards live
  std::atomic<bool> stopping = false;
  std::unordered_map<Session*, std::weak_ptr<Session>> live;
  int port = 0;
  // The I/O objects come after what their handlers use, so they go first.
  net::io_context ioc;
  tcp::acceptor acceptor;
  net::steady_timer accept_retry;
  std::vector<std::thread> threads;

  explicit Core(HttpServerSettings s)
      : settings(std::move(s)),
        ioc(settings.threads),
        acceptor(net::make_strand(ioc)),
        accept_retry(acceptor.get_executor()) {}

  // A new connection counts as live unless the server is stopping.
  bool enrol(Session* session, std::weak_ptr<Session> handle) {
    std::lock_guard lock(mutex);
    if (stopping) return false;
    live.emplace(session, std::move(handle));
    return true;
  }
  void leave(Session* session) {
    std::lock_guard lock(mutex);
    live.erase(session);
  }
  void accept();
  void open(HttpServerSettings& s);
};

namespace {

bool is_transport_end(const beast::error_code& ec) {
  return ec == beast::error::timeout || ec == http::error::end_of_stream || ec == net::error::eof ||
         ec == net::error::operation_aborted || ec == net::error::connection_reset ||
         ec == http::error::partial_message || ec == net::error::bad_descriptor || ec == net::error::broken_pipe;
}

// The status that answers a request the parser gave up on; 0 when there is no one to answer.
int refusal_status(const beast::error_code& ec) {
  if (ec == http::error::body_limit) return 413;
  if (ec == http::error::header_limit) return 431;
  if (is_transport_end(ec)) return 0;
  return 400;
}

// One client connection: reads a request, answers it, and waits for the next while the
// connection is kept alive. Every step runs on the connection's strand.
class Session : public std::enable_shared_from_this<Session> {
 public:
  Session(tcp::socket socket, HttpServer::Core& core) : stream_(std::move(socket)), core_(core) {}
  ~Session() { core_.leave(this); }

  void start() {
    net::dispatch(stream_.get_executor(), [self = shared_from_this()] { self->begin(); });
  }
  void close_now() {
    net::post(stream_.get_executor(), [self = shared_from_this()] { self->shut(); });
  }

 private:
  const HttpServerSettings& settings() const { return core_.settings; }

  void begin() {
    if (!core_.enrol(this, weak_from_this())) return shut();
    beast::error_code ec;
    stream_.socket().set_option(tcp::no_delay(true), ec);
    next_request(true);
  }

  void next_request(bool fresh) {
    parser_.emplace();
    parser_->header_limit(static_cast<std::uint32_t>(settings().max_head_bytes));
    parser_->body_limit(settings().max_body_bytes);
    if (buffer_.size() > 0) return read_head(SteadyClock::now() + settings().head_timeout);
    // Wait for the first byte: a fresh connection within the head's time, a kept-alive one
    // within the idle time, after which the head has its own deadline.
    const auto now = SteadyClock::now();
    const auto wait_until = now + (fresh ? settings().head_timeout : settings().idle_timeout);
    stream_.expires_at(wait_until);
    stream_.async_read_some(buffer_.prepare(4096), [self = shared_from_this(), fresh, wait_until](
                                                       beast::error_code ec, std::size_t n) {
      if (ec) return self->shut();
      self->buffer_.commit(n);
      self->read_head(fresh ? wait_until : SteadyClock::now() + self->settings().head_timeout);
    });
  }

  void read_head(SteadyClock::time_point deadline) {
    stream_.expires_at(deadline);
    http::async_read_header(stream_, buffer_, *parser_, [self = shared_from_this()](beast::error_code ec, std::size_t) {
      if (ec) return self->refuse(refusal_status(ec));
      self->after_head();
    });
  }

  void after_head() {
    if (!framing_is_sound()) return refuse(400);
    const auto expect = parser_->get()[http::field::expect];
    if (!parser_->is_done() && same_ascii_text(std::string_view(expect.data(), expect.size()), "100-continue")) {
      static const std::string go_on = "HTTP/1.1 100 Continue\r\n\r\n";
      stream_.expires_after(settings().write_timeout);
      net::async_write(stream_, net::buffer(go_on), [self = shared_from_this()](beast::error_code ec, std::size_t) {
        if (ec) return self->shut();
        self->read_body();
      });
      return;
    }
    read_body();
  }

  // The parser takes a body as chunked when "chunked" ends the last coding, and as empty for
  // any other coding; only a lone "chunked" is let through, so no body is read as a request.
  bool framing_is_sound() const {
    const auto& head = parser_->get();
    std::vector<std::string_view> codings;
    for (const auto& field : head) {
      if (field.name() == http::field::transfer_encoding) codings.emplace_back(field.value().data(), field.value().size());
    }
    return transfer_encoding_is_sound(head.version(), codings);
  }

  void read_body() {
    if (parser_->is_done()) return serve();
    stream_.expires_after(settings().body_timeout);
    http::async_read(stream_, buffer_, *parser_, [self = shared_from_this()](beast::error_code ec, std::size_t) {
      if (ec) return self->refuse(refusal_status(ec));
      self->serve();
    });
  }

  // What is known of a request cut short: its method and path once its first line is in.
  HttpRequest head_so_far() const {
    HttpRequest head;
    if (parser_) {
      const auto& r = parser_->get();
      head.method = std::string(r.method_string());
      head.path = decode_path(std::string_view(r.target().data(), r.target().size()));
    }
    return head;
  }

  void refuse(int status) {
    if (status == 0) return shut();
    HttpResponse answer;
    try {
      answer = core_.refusal ? core_.refusal(status, head_so_far()) : bare(status, "refused");
    } catch (...) {
      answer = bare(status, "refused");
    }
    send(std::move(answer), 11, false);
  }

  void serve() {
    http::request<http::string_body> message = parser_->release();
    HttpRequest request;
    request.method = std::string(message.method_string());
    request.path = decode_path(std::string_view(message.target().data(), message.target().size()));
    for (const auto& field : message) {
      request.headers.emplace_back(std::string(field.name_string()), std::string(field.value()));
    }
    request.body = std::move(message.body());
    HttpResponse answer;
    try {
      answer = core_.handler(request);
    } catch (...) {
      answer = bare(500, "internal error");
    }
    const bool keep = message.keep_alive() && ++served_ < settings().keep_alive_requests && !core_.stopping;
    send(std::move(answer), message.version(), keep);
  }

  void send(HttpResponse answer, unsigned version, bool keep) {
    response_ = {};
    response_.version(version);
    response_.result(static_cast<unsigned>(answer.status));
    if (!answer.content_type.empty()) response_.set(http::field::content_type, answer.content_type);
    for (const auto& [name, value] : answer.headers) response_.insert(name, value);
    response_.body() = std::move(answer.body);
    response_.keep_alive(keep);
    response_.prepare_payload();
    stream_.expires_after(settings().write_timeout);
    http::async_write(stream_, response_, [self = shared_from_this(), keep](beast::error_code ec, std::size_t) {
      if (ec) return self->shut();
      if (keep) return self->next_request(false);
      self->linger();
    });
  }

  // Half-close, then read and drop what the client still sends for a moment.
  void linger() {
    beast::error_code ec;
    stream_.socket().shutdown(tcp::socket::shutdown_send, ec);
    if (ec) return shut();
    stream_.expires_after(drain_time);
    drain();
  }

  void drain() {
    buffer_.clear();
    stream_.async_read_some(buffer_.prepare(16384), [self = shared_from_this()](beast::error_code ec, std::size_t n) {
      self->drained_ += n;
      if (ec || self->drained_ > drain_bytes) return self->shut();
      self->drain();
    });
  }

  void shut() {
    beast::error_code ec;
    stream_.socket().shutdown(tcp::socket::shutdown_both, ec);
    stream_.close();
  }

  beast::tcp_stream stream_;
  HttpServer::Core& core_;
  beast::flat_buffer buffer_;
  std::optional<http::request_parser<http::string_body>> parser_;
  http::response<http::string_body> response_;
  unsigned served_ = 0;
  std::size_t drained_ = 0;
};

bool out_of_resources(const beast::error_code& ec) {
  return ec == net::error::no_descriptors || ec == net::error::no_buffer_space || ec == net::error::no_memory ||
         ec.value() == ENFILE;
}

int family_of(int fd) {
  sockaddr_storage address{};
  socklen_t size = sizeof address;
  if (::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &size) != 0) return -1;
  return address.ss_family;
}

}  // namespace

void HttpServer::Core::accept() {
  acceptor.async_accept(net::make_strand(ioc), [this](beast::error_code ec, tcp::socket socket) {
    if (ec == net::error::operation_aborted || !acceptor.is_open()) return;
    if (ec && out_of_resources(ec)) {
      accept_retry.expires_after(accept_pause);
      accept_retry.async_wait([this](beast::error_code wait_ec) {
        if (!wait_ec && acceptor.is_open()) accept();
      });
      return;
    }
    if (!ec) std::make_shared<Session>(std::move(socket), *this)->start();
    accept();
  });
}

void HttpServer::Core::open(HttpServerSettings& s) {
  beast::error_code ec;
  if (s.listen_socket >= 0) {
    const int fd = s.listen_socket;
    s.listen_socket = -1;
    const int family = family_of(fd);
    if (family == AF_INET || family == AF_INET6) acceptor.assign(family == AF_INET ? tcp::v4() : tcp::v6(), fd, ec);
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
    acceptor.open(endpoint.protocol(), ec);
    if (!ec) acceptor.set_option(tcp::acceptor::reuse_address(true), ec);
    if (!ec) acceptor.bind(endpoint, ec);
    if (!ec) acceptor.listen(net::socket_base::max_listen_connections, ec);
    if (ec) throw std::runtime_error("cannot listen on " + where + " (port in use, or address not available)");
  }
  port = acceptor.local_endpoint(ec).port();
  if (ec || port <= 0) throw std::runtime_error("the listening socket handed to the service is not bound");
}

HttpServer::HttpServer(std::unique_ptr<Core> core) : core_(std::move(core)) {}

HttpServer::~HttpServer() { stop(); }

std::unique_ptr<HttpServer> HttpServer::bind(HttpServerSettings settings) {
  settings.threads = thread_count(settings.threads);
  auto core = std::make_unique<Core>(settings);
  core->open(settings);
  return std::unique_ptr<HttpServer>(new HttpServer(std::move(core)));
}

void HttpServer::serve(HttpHandler handler, HttpRefusal refusal) {
  Core& c = *core_;
  if (!c.threads.empty()) throw std::logic_error("HttpServer::serve called twice");
  c.handler = std::move(handler);
  c.refusal = std::move(refusal);
  c.accept();
  for (int i = 0; i < c.settings.threads; ++i) {
    c.threads.emplace_back([&c] {
      for (;;) {
        try {
          c.ioc.run();
          return;
        } catch (...) {
          // A handler that throws loses its own connection only; the loop goes on.
        }
      }
    });
  }
}

int HttpServer::port() const { return core_->port; }

void HttpServer::stop() {
  if (!core_) return;
  Core& c = *core_;
  std::vector<std::shared_ptr<Session>> sessions;
  {
    std::lock_guard lock(c.mutex);
    c.stopping = true;
    for (const auto& [raw, handle] : c.live) {
      if (auto s = handle.lock()) sessions.push_back(std::move(s));
    }
  }
  net::post(c.acceptor.get_executor(), [&c] {
    beast::error_code ec;
    c.acceptor.close(ec);
    c.accept_retry.cancel();
  });
  for (const auto& s : sessions) s->close_now();
  sessions.clear();
  for (auto& t : c.threads) {
    if (t.joinable()) t.join();
  }
}

}  // namespace bv::server
