#include "server/http_connection.h"

#include <algorithm>
#include <array>
#include <boost/asio/dispatch.hpp>
#include <boost/asio/write.hpp>
#include <boost/beast/http/read.hpp>

#include "server/http_wire.h"

namespace bv::server::http_detail {
namespace {

namespace net = boost::asio;
namespace beast = boost::beast;
namespace http = beast::http;
using tcp = net::ip::tcp;

// After refusing a request the rest of its body is read and dropped for a moment, up to this
// much, so the client sees the answer instead of a reset; then the connection is closed.
constexpr std::size_t drain_bytes = 256 * 1024;
constexpr std::chrono::milliseconds drain_time{1000};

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

HttpResponse bare(int status, std::string text) { return HttpResponse{status, "text/plain", std::move(text), {}}; }

// The last address a trusted proxy put in X-Forwarded-For: the client it took the request from.
std::string forwarded_for(std::string_view header, const std::string& proxy) {
  const std::string_view last = header.substr(header.rfind(',') == std::string_view::npos ? 0 : header.rfind(',') + 1);
  const auto first = last.find_first_not_of(" \t");
  if (first == std::string_view::npos) return proxy;
  const auto end = last.find_last_not_of(" \t");
  return std::string(last.substr(first, end - first + 1));
}

HttpResponse run_handler(const HttpHandler& handler, const HttpRequest& request) {
  try {
    return handler(request);
  } catch (...) {
    return bare(500, "internal error");
  }
}

}  // namespace

Connection::Connection(Socket socket, HttpServer::Core& core, Loop& loop)
    : socket_(std::move(socket)), core_(core), loop_(loop) {}

Connection::~Connection() { core_.leave(loop_, this); }

void Connection::start() {
  net::dispatch(loop_.ioc, [self = shared_from_this()] {
    if (!self->core_.enrol(self->loop_, self.get(), self)) return self->shut();
    beast::error_code ec;
    self->socket_.set_option(tcp::no_delay(true), ec);
    const auto peer = self->socket_.remote_endpoint(ec);
    if (!ec) self->peer_ = peer.address().to_string();
    const auto& proxies = self->settings().trusted_proxies;
    self->peer_is_proxy_ = std::find(proxies.begin(), proxies.end(), self->peer_) != proxies.end();
    self->next_request(true);
  });
}

void Connection::shut() {
  closed_ = true;
  waiting_ = false;
  deadline_ = SteadyClock::time_point::max();
  beast::error_code ec;
  socket_.shutdown(tcp::socket::shutdown_both, ec);
  socket_.close(ec);
}

void Connection::shut_if_idle() {
  if (waiting_ || in_head_) shut();
}

void Connection::next_request(bool fresh) {
  parser_.emplace();
  parser_->header_limit(static_cast<std::uint32_t>(settings().max_head_bytes));
  parser_->body_limit(settings().max_body_bytes);
  const auto now = SteadyClock::now();
  if (buffer_.size() > 0) return read_head(now + settings().head_timeout);
  // Wait for the first byte: a fresh connection within the head's time, a kept-alive one
  // within the idle time, after which the head has its own deadline.
  waiting_ = true;
  deadline_ = now + (fresh ? settings().head_timeout : settings().idle_timeout);
  socket_.async_read_some(buffer_.prepare(4096), [self = shared_from_this(), fresh, first = deadline_](
                                                     beast::error_code ec, std::size_t n) {
    self->waiting_ = false;
    if (ec) return self->shut();
    self->buffer_.commit(n);
    self->read_head(fresh ? first : SteadyClock::now() + self->settings().head_timeout);
  });
}

void Connection::read_head(SteadyClock::time_point deadline) {
  deadline_ = deadline;
  in_head_ = true;
  http::async_read_header(socket_, buffer_, *parser_, [self = shared_from_this()](beast::error_code ec, std::size_t) {
    self->in_head_ = false;
    if (ec) return self->refuse(refusal_status(ec));
    self->after_head();
  });
}

void Connection::after_head() {
  // The parser takes a body as chunked when "chunked" ends the last coding, and as empty for
  // any other coding; only a lone "chunked" is let through, so no body is read as a request.
  const auto& head = parser_->get();
  std::vector<std::string_view> codings;
  for (const auto& field : head) {
    if (field.name() == http::field::transfer_encoding) codings.emplace_back(field.value().data(), field.value().size());
  }
  if (!transfer_encoding_is_sound(head.version(), codings)) return refuse(400);
  const auto expect = head[http::field::expect];
  if (!parser_->is_done() && same_ascii_text(std::string_view(expect.data(), expect.size()), "100-continue")) {
    static const std::string go_on = "HTTP/1.1 100 Continue\r\n\r\n";
    deadline_ = SteadyClock::now() + settings().write_timeout;
    net::async_write(socket_, net::buffer(go_on), [self = shared_from_this()](beast::error_code ec, std::size_t) {
      if (ec) return self->shut();
      self->read_body();
    });
    return;
  }
  read_body();
}

void Connection::read_body() {
  if (parser_->is_done()) return serve();
  deadline_ = SteadyClock::now() + settings().body_timeout;
  http::async_read(socket_, buffer_, *parser_, [self = shared_from_this()](beast::error_code ec, std::size_t) {
    if (ec) return self->refuse(refusal_status(ec));
    self->serve();
  });
}

HttpRequest Connection::head_so_far() const {
  HttpRequest head;
  if (parser_) {
    const auto& r = parser_->get();
    head.method = std::string(r.method_string());
    head.path = decode_path(std::string_view(r.target().data(), r.target().size()));
  }
  head.peer = peer_;
  return head;
}

void Connection::refuse(int status) {
  if (status == 0) return shut();
  request_ = head_so_far();
  request_end_ = SteadyClock::now();
  version_ = 11;
  HttpResponse response;
  try {
    response = core_.handlers.refusal ? core_.handlers.refusal(status, request_) : bare(status, "refused");
  } catch (...) {
    response = bare(status, "refused");
  }
  if (core_.handlers.observer) core_.handlers.observer(request_, response.status, SteadyClock::now() - request_end_);
  send(std::move(response), false);
}

void Connection::serve() {
  deadline_ = SteadyClock::time_point::max();  // the handler's time is not the client's
  http::request<http::string_body> message = parser_->release();
  request_.method = std::string(message.method_string());
  request_.path = decode_path(std::string_view(message.target().data(), message.target().size()));
  request_.peer = peer_;
  request_.headers.clear();
  for (const auto& field : message) {
    request_.headers.emplace_back(std::string(field.name_string()), std::string(field.value()));
  }
  request_.body = std::move(message.body());
  if (peer_is_proxy_) request_.peer = forwarded_for(request_.header("X-Forwarded-For"), peer_);
  version_ = message.version();
  keep_alive_ = message.keep_alive();
  request_end_ = SteadyClock::now();
  const HttpHandlers& handlers = core_.handlers;
  if (core_.workers && handlers.blocking && handlers.blocking(request_)) {
    // The worker has request_ to itself until it hands the answer back to the loop, and gives
    // its hold on the connection back there too, so the connection always ends on its loop.
    core_.workers->post([self = shared_from_this()]() mutable {
      std::optional<HttpResponse> response;
      if (!self->closed_) response = run_handler(self->core_.handlers.answer, self->request_);
      Loop& loop = self->loop_;
      loop.inbox.post([self = std::move(self), response = std::move(response)]() mutable {
        if (response && !self->closed_) self->answer(std::move(*response));
      });
    });
    return;
  }
  answer(run_handler(handlers.answer, request_));
}

void Connection::answer(HttpResponse response) {
  const bool keep = keep_alive_ && ++served_ < settings().keep_alive_requests && !core_.stopping && !core_.draining;
  if (core_.handlers.observer) core_.handlers.observer(request_, response.status, SteadyClock::now() - request_end_);
  send(std::move(response), keep);
}

void Connection::send(HttpResponse response, bool keep) {
  write_response_head(head_out_, response, version_, keep, response.body.size());
  body_out_ = std::move(response.body);
  if (request_.method == "HEAD") body_out_.clear();  // its length is told, its bytes are not sent
  deadline_ = SteadyClock::now() + settings().write_timeout;
  const std::array<net::const_buffer, 2> out{net::buffer(head_out_), net::buffer(body_out_)};
  net::async_write(socket_, out, [self = shared_from_this(), keep](beast::error_code ec, std::size_t) {
    if (ec) return self->shut();
    if (keep) return self->next_request(false);
    self->linger();
  });
}

// Half-close, then read and drop what the client still sends for a moment.
void Connection::linger() {
  beast::error_code ec;
  socket_.shutdown(tcp::socket::shutdown_send, ec);
  if (ec) return shut();
  deadline_ = SteadyClock::now() + drain_time;
  drain_input();
}

void Connection::drain_input() {
  buffer_.clear();
  socket_.async_read_some(buffer_.prepare(16384), [self = shared_from_this()](beast::error_code ec, std::size_t n) {
    self->drained_ += n;
    if (ec || self->drained_ > drain_bytes) return self->shut();
    self->drain_input();
  });
}

}  // namespace bv::server::http_detail
