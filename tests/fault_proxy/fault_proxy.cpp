/*
 * Listens on the loopback address, passes HTTP requests on to a target and disturbs chosen ones by
 * dropping the answer, delaying it or cutting the client off. The constructor opens the port and
 * starts a thread that accepts clients; each client gets its own thread, which runs serve and, per
 * request, exchange. The rules, counters, open sockets and thread list are shared under one mutex.
 * stop() sets a flag, shuts the sockets down to end blocking calls, wakes delays and then joins
 * the threads, so its order of steps matters.
 */
#include "fault_proxy.h"

#include <sys/socket.h>

#include <atomic>
#include <charconv>
#include <condition_variable>
#include <limits>
#include <map>
#include <mutex>
#include <optional>
#include <set>
#include <sstream>
#include <stdexcept>
#include <thread>

#include <boost/asio/connect.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>

namespace bv::test {
namespace {

namespace beast = boost::beast;
namespace http = beast::http;
namespace net = boost::asio;
using tcp = net::ip::tcp;

// from_chars has to use up the whole text, so "12ms" is refused, as are an empty text, a negative
// number and one too large for an int.
int number_of(std::string_view text, std::string_view what) {
  int value = 0;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (ec != std::errc() || end != text.data() + text.size() || value < 0) {
    throw std::invalid_argument(std::string(what) + " must be a whole number, not \"" + std::string(text) + "\"");
  }
  return value;
}

std::string_view kind_name(FaultKind kind) {
  switch (kind) {
    case FaultKind::Drop: return "drop";
    case FaultKind::Delay: return "delay";
    case FaultKind::Cut: return "cut";
  }
  return "?";
}

// Beast's parsers limit the size of a body by default; this lifts the limit for requests and
// answers.
constexpr std::uint64_t no_limit = std::numeric_limits<std::uint64_t>::max();

}  // namespace

// Reads words separated by white space: "delay /save 2 500" holds back the answer to the second
// request for /save by 500 ms, and "drop /save *" applies to each request for it.
FaultRule parse_fault_rule(std::string_view line) {
  std::istringstream in{std::string(line)};
  std::string kind;
  std::string path;
  std::string nth;
  std::string delay;
  std::string extra;
  in >> kind >> path >> nth >> delay >> extra;
  FaultRule rule;
  if (kind == "drop") {
    rule.kind = FaultKind::Drop;
  } else if (kind == "delay") {
    rule.kind = FaultKind::Delay;
  } else if (kind == "cut") {
    rule.kind = FaultKind::Cut;
  } else {
    throw std::invalid_argument("a rule starts with drop, delay or cut: \"" + std::string(line) + "\"");
  }
  if (!path.starts_with('/')) throw std::invalid_argument("a rule's path starts with \"/\": \"" + std::string(line) + "\"");
  if (nth.empty()) throw std::invalid_argument("a rule names which request, N or *: \"" + std::string(line) + "\"");
  rule.path = path;
  // 0 stands for "*" inside a rule, which is why a written 0 is refused on the next line; it would
  // otherwise match each request.
  rule.nth = nth == "*" ? 0 : number_of(nth, "the request number");
  if (nth != "*" && rule.nth == 0) throw std::invalid_argument("requests are counted from 1");
  const bool wants_delay = rule.kind == FaultKind::Delay;
  // True when a delay lacks its time or another kind has one. A fifth word is refused for any
  // kind.
  if (wants_delay == delay.empty() || !extra.empty()) {
    throw std::invalid_argument(wants_delay ? "delay takes PATH N MS" : "drop and cut take PATH N");
  }
  if (wants_delay) rule.delay = std::chrono::milliseconds(number_of(delay, "the delay"));
  return rule;
}

// The mutex guards rules, seen, faults, open_sockets, stopping and threads. The target, log and
// port are set before the accepting thread starts and are not changed afterwards, so they are read
// without it. The log is called from connection threads outside the mutex and must cope with calls
// at the same time.
struct FaultProxy::Inner {
  std::string target_host;
  int target_port = 0;
  ProxyLog log;
  net::io_context io;
  tcp::acceptor acceptor{io};
  int port = 0;

  mutable std::mutex mutex;
  std::condition_variable wake;  // ends delays at stop
  std::vector<FaultRule> rules;
  // std::less<> allows a lookup by string_view without building a string.
  std::map<std::string, int, std::less<>> seen;
  int faults = 0;
  // Holds plain descriptor numbers, so an entry has to be removed before its socket is closed: the
  // system may give the number to a new socket.
  std::set<int> open_sockets;  // shut down at stop, which ends their blocking reads
  bool stopping = false;
  std::vector<std::thread> threads;
  std::thread acceptor_thread;

  void say(const std::string& line) const {
    if (log) log(line);
  }

  // Counts the request and answers the rule it meets, if any.
  std::optional<std::pair<FaultRule, int>> arrive(const std::string& path) {
    std::lock_guard lock(mutex);
    // Counted whether or not a rule matches; the first request for a path is number 1.
    const int n = ++seen[path];
    // The first match in the order of adding wins, and a request meets one rule at most.
    for (const FaultRule& rule : rules) {
      if (rule.path == path && (rule.nth == 0 || rule.nth == n)) {
        ++faults;
        // Returns a copy, because add_rule may move the vector's storage once the lock is
        // released.
        return std::pair{rule, n};
      }
    }
    return std::nullopt;
  }

  // Checks the flag and adds the socket under one lock. Either stop() finds the socket in the set
  // or the caller is told to give up; otherwise a socket added too late could block its thread and
  // keep stop() waiting.
  bool enrol(tcp::socket& socket) {
    std::lock_guard lock(mutex);
    if (stopping) return false;
    open_sockets.insert(socket.native_handle());
    return true;
  }

  // May be called twice: after a cut, exchange has already closed the client when serve gets here,
  // and the second call does nothing.
  void leave(tcp::socket& socket) {
    if (!socket.is_open()) return;  // its number may belong to another socket by now
    {
      std::lock_guard lock(mutex);
      open_sockets.erase(socket.native_handle());
    }
    beast::error_code ec;
    socket.shutdown(tcp::socket::shutdown_both, ec);
    socket.close(ec);
  }

  // Waits out a delay; false when the proxy stops first.
  bool hold(std::chrono::milliseconds delay) {
    std::unique_lock lock(mutex);
    // wait_for returns the value of the predicate, so it is true when the proxy is stopping and
    // false when the time ran out; the predicate also covers wake-ups without a cause.
    return !wake.wait_for(lock, delay, [&] { return stopping; });
  }

  // Empty when the name does not resolve, no address accepts or the proxy is stopping. Moving the
  // socket out keeps its descriptor, so the number enrolled stays right.
  std::optional<tcp::socket> connect_target() {
    tcp::socket socket(io);
    beast::error_code ec;
    tcp::resolver resolver(io);
    const auto found = resolver.resolve(target_host, std::to_string(target_port), ec);
    if (!ec) net::connect(socket, found, ec);
    if (ec || !enrol(socket)) return std::nullopt;
    return socket;
  }

  // One request and its answer, faults applied; false when the client's connection is done.
  bool exchange(tcp::socket& client, beast::flat_buffer& buffer) {
    http::request_parser<http::string_body> parser;
    parser.body_limit(no_limit);
    beast::error_code ec;
    http::read(client, buffer, parser, ec);
    if (ec) return false;
    http::request<http::string_body> request = parser.release();
    const std::string_view target(request.target().data(), request.target().size());
    // Rules and counts ignore the query: "/save?a=1" counts as "/save".
    const std::string path(target.substr(0, target.find('?')));
    // Counted before the target is contacted, so a request is seen even when the target cannot be
    // reached.
    const auto fault = arrive(path);
    const std::string what = fault ? std::string(kind_name(fault->first.kind)) + " " + std::string(request.method_string()) +
                                         " " + path + " #" + std::to_string(fault->second)
                                   : std::string();
    std::optional<tcp::socket> service = connect_target();
    if (!service) return false;
    // The request is forwarded whatever the fault, so the target can act on it while the client
    // does not learn the result.
    http::write(*service, request, ec);
    // A cut closes the client without waiting for the answer, which is still read below so that
    // the target can finish sending it.
    if (fault && fault->first.kind == FaultKind::Cut) {
      say("Fault : " + what);
      leave(client);
    }
    http::response_parser<http::string_body> answer_parser;
    answer_parser.body_limit(no_limit);
    // The answer to a HEAD request may state a body length but carries no body; without skip the
    // read would wait for one.
    if (request.method() == http::verb::head) answer_parser.skip(true);
    beast::flat_buffer answer_buffer;
    if (!ec) http::read(*service, answer_buffer, answer_parser, ec);
    leave(*service);
    if (ec || (fault && fault->first.kind == FaultKind::Cut)) return false;
    http::response<http::string_body> answer = answer_parser.release();
    // Unlike a cut, a drop keeps the client connected until the whole answer has arrived, then
    // discards it; serve closes the connection.
    if (fault && fault->first.kind == FaultKind::Drop) {
      say("Fault : " + what);
      return false;
    }
    if (fault && fault->first.kind == FaultKind::Delay) {
      say("Fault : " + what + " " + std::to_string(fault->first.delay.count()) + " ms");
      if (!hold(fault->first.delay)) return false;
    }
    // The connection is used again only if both sides allow it.
    const bool keep = request.keep_alive() && answer.keep_alive();
    http::write(client, answer, ec);
    return !ec && keep;
  }

  void serve(tcp::socket client) {
    if (!enrol(client)) return;
    // Lives as long as the connection, because a read may already take in the start of the next
    // request.
    beast::flat_buffer buffer;
    while (exchange(client, buffer)) {
    }
    leave(client);
  }

  void accept_loop() {
    for (;;) {
      tcp::socket client(io);
      beast::error_code ec;
      acceptor.accept(client, ec);
      // The check and the new thread share one lock with stop(), so no thread is added once
      // stopping is set. The check comes before the one for ec because the shutdown in stop()
      // makes accept fail.
      std::lock_guard lock(mutex);
      if (stopping) return;
      if (ec) continue;
      threads.emplace_back([this, c = std::move(client)]() mutable { serve(std::move(c)); });
    }
  }
};

FaultProxy::FaultProxy(std::string target_host, int target_port, std::vector<FaultRule> rules, int listen_port,
                       ProxyLog log)
    : inner_(std::make_unique<Inner>()) {
  Inner& in = *inner_;
  in.target_host = std::move(target_host);
  in.target_port = target_port;
  in.rules = std::move(rules);
  in.log = std::move(log);
  beast::error_code ec;
  const tcp::endpoint at(net::ip::make_address("127.0.0.1"), static_cast<unsigned short>(listen_port));
  in.acceptor.open(at.protocol(), ec);
  // Each step runs only if those before it worked, so the message reports the first failure.
  if (!ec) in.acceptor.set_option(net::socket_base::reuse_address(true), ec);
  if (!ec) in.acceptor.bind(at, ec);
  if (!ec) in.acceptor.listen(net::socket_base::max_listen_connections, ec);
  if (ec) throw std::runtime_error("fault proxy cannot listen on port " + std::to_string(listen_port) + ": " + ec.message());
  // Read back from the socket, since with listen_port 0 the system picks a free port.
  in.port = in.acceptor.local_endpoint().port();
  // Started last, because the thread uses the fields set above.
  in.acceptor_thread = std::thread([&in] { in.accept_loop(); });
}

FaultProxy::~FaultProxy() { stop(); }

int FaultProxy::port() const { return inner_->port; }

std::string FaultProxy::base_url() const { return "http://127.0.0.1:" + std::to_string(port()) + "/"; }

void FaultProxy::add_rule(FaultRule rule) {
  std::lock_guard lock(inner_->mutex);
  // Joins at the end, behind earlier rules. Its number counts from the start of the proxy, not
  // from this call.
  inner_->rules.push_back(std::move(rule));
}

int FaultProxy::seen(std::string_view path) const {
  std::lock_guard lock(inner_->mutex);
  const auto it = inner_->seen.find(path);
  return it == inner_->seen.end() ? 0 : it->second;
}

int FaultProxy::faults() const {
  std::lock_guard lock(inner_->mutex);
  return inner_->faults;
}

void FaultProxy::stop() {
  Inner& in = *inner_;
  std::vector<std::thread> threads;
  {
    std::lock_guard lock(in.mutex);
    // Makes a second call return at once, as when the destructor follows an explicit stop.
    if (in.stopping) return;
    in.stopping = true;
    // Shutting a socket down wakes the thread blocked on it; closing it under that thread
    // would not be safe.
    ::shutdown(in.acceptor.native_handle(), SHUT_RDWR);
    for (const int fd : in.open_sockets) ::shutdown(fd, SHUT_RDWR);
  }
  in.wake.notify_all();
  // Joined first, so that the thread list can no longer grow when it is taken below.
  in.acceptor_thread.join();
  {
    std::lock_guard lock(in.mutex);
    // Taken under the lock but joined without it, since the connection threads need the mutex in
    // leave() to finish.
    threads = std::move(in.threads);
  }
  for (auto& t : threads) t.join();
  beast::error_code ec;
  // Closed only now that no thread is using it.
  in.acceptor.close(ec);
}

}  // namespace bv::test
