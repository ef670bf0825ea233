/*
 * Serves HTTP from raw sockets: an accepting thread gives each connection a thread of its own,
 * which reads one request, notes its time under its path and only then answers it. The answer
 * depends on the current mode and, for logins, on how many have been noted. One mutex guards the
 * times, the open sockets and the list of threads, while the mode and the stop flag are atomic.
 * Long answers watch the stop flag, so the destructor can join every thread without waiting them
 * out.
 */
#include "hostile_service.h"

#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>

namespace bv::test {

using namespace std::chrono_literals;

namespace {

const std::vector<Hostility> kAll{Hostility::truncated, Hostility::html,        Hostility::huge,
                                  Hostility::dropped,   Hostility::stalled,     Hostility::drip,
                                  Hostility::wrong_types, Hostility::invalid_utf8, Hostility::long_list};

// The length is only what the head declares; a cut-off answer declares more than it sends.
std::string head(std::string_view type, std::size_t length) {
  return "HTTP/1.1 200 OK\r\nContent-Type: " + std::string(type) + "\r\nContent-Length: " + std::to_string(length) +
         "\r\nConnection: close\r\n\r\n";
}

// Declares no length, so the client cannot tell how much is still to come; the stall and the drip
// rest on this.
std::string chunked_head() {
  return "HTTP/1.1 200 OK\r\nContent-Type: application/json\r\nTransfer-Encoding: chunked\r\nConnection: close\r\n\r\n";
}

// The value of `key` in a url-encoded form, as sent.
std::string form_value(const std::string& form, std::string_view key) {
  const std::string start = std::string(key) + "=";
  // Looking for the key after "&" keeps a longer key that ends the same way from matching. In
  // "a=1&device_id=x" the search stops at the "&", so one is added to reach the key; at the very
  // start of the form nothing is added.
  std::size_t at = form.starts_with(start) ? 0 : form.find("&" + start);
  if (at == std::string::npos) return {};
  if (at > 0 || !form.starts_with(start)) ++at;
  at += start.size();
  // For the last field no "&" follows, and the huge count that results makes substr take the rest.
  return form.substr(at, form.find('&', at) - at);
}

// Two lists of empty objects, 2 MB in all: under the HTTP client's cap, 35 times past the decoder's.
std::string long_list() {
  std::string list = "[";
  while (list.size() < (1u << 20)) list += "{},";
  // Turns the last comma into the closing bracket, which keeps the JSON valid. Each list is 1 + 3
  // * 349525 = 1048576 characters long.
  list.back() = ']';
  return R"({"success":1,"error":false,"level":)" + list + R"(,"questionDetail":)" + list + "}";
}

std::size_t content_length(const std::string& head) {
  const auto at = head.find("Content-Length: ");
  // 16 is the length of "Content-Length: ". The spelling must match exactly, and a head without it
  // counts as having no body.
  return at == std::string::npos ? 0 : std::stoul(head.substr(at + 16));
}

}  // namespace

const std::vector<Hostility>& every_hostility() { return kAll; }

// The names also become test names, so they may hold only letters, digits and underscores.
std::string_view name_of(Hostility mode) {
  switch (mode) {
    case Hostility::truncated: return "truncated";
    case Hostility::html: return "html";
    case Hostility::huge: return "twenty_megabytes";
    case Hostility::dropped: return "dropped";
    case Hostility::stalled: return "stalled";
    case Hostility::drip: return "drip";
    case Hostility::wrong_types: return "wrong_types";
    case Hostility::invalid_utf8: return "invalid_utf8";
    case Hostility::long_list: return "long_list";
  }
  return "?";
}

HostileService::HostileService(Hostility mode, std::size_t failed_logins) : failed_logins_(failed_logins), mode_(mode) {
  listener_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  ::bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof address);
  ::listen(listener_, SOMAXCONN);
  // No port was set before bind, so the system picked a free one; it is read back here for
  // api_link.
  socklen_t size = sizeof address;
  ::getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &size);
  port_ = ntohs(address.sin_port);
  // Started last, when the listener and port are set.
  acceptor_ = std::thread([this] { accept_loop(); });
}

HostileService::~HostileService() {
  stopping_ = true;
  // Joined first, so that no connection is added while the ones there are shut down and joined.
  acceptor_.join();
  {
    const std::lock_guard lock(mutex_);
    // Wakes threads blocked in recv or send. The lock must be released before the joins, because
    // each thread takes it to remove its own socket.
    for (const int fd : open_fds_) ::shutdown(fd, SHUT_RDWR);
  }
  for (auto& t : connections_) t.join();
  ::close(listener_);
}

std::map<std::string, std::vector<HostileService::Clock::time_point>> HostileService::requests() const {
  const std::lock_guard lock(mutex_);
  return requests_;
}

void HostileService::accept_loop() {
  while (!stopping_) {
    pollfd waiting{listener_, POLLIN, 0};
    // The 20 ms limit lets the loop notice the stop flag even when nobody connects.
    if (::poll(&waiting, 1, 20) <= 0) continue;
    const int fd = ::accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
    if (fd < 0) continue;
    const int one = 1;
    ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
    const std::lock_guard lock(mutex_);
    // Listed before its thread starts, so the destructor can reach it from the beginning.
    open_fds_.push_back(fd);
    connections_.emplace_back([this, fd] { serve(fd); });
  }
}

bool HostileService::send_all(int fd, std::string_view bytes) const {
  while (!bytes.empty()) {
    // send may take only part of the bytes, hence the loop. MSG_NOSIGNAL makes a closed connection
    // an error to return, not a signal that ends the test process.
    const ssize_t sent = ::send(fd, bytes.data(), bytes.size(), MSG_NOSIGNAL);
    if (sent <= 0) return false;
    bytes.remove_prefix(static_cast<std::size_t>(sent));
  }
  return true;
}

// One request per connection: its head, its body by Content-Length, then the answer.
void HostileService::serve(int fd) {
  std::string in;
  char buffer[16384];
  std::size_t end = std::string::npos;
  std::size_t whole = 0;  // head and body
  while (end == std::string::npos || in.size() < whole) {
    const ssize_t got = ::recv(fd, buffer, sizeof buffer, 0);
    // Also gives up beyond 1 MB. If the head was complete by then, the request is still answered
    // with the body so far, unless the service is stopping.
    if (got <= 0 || stopping_ || in.size() > (1u << 20)) break;
    in.append(buffer, static_cast<std::size_t>(got));
    if (end == std::string::npos && (end = in.find("\r\n\r\n")) != std::string::npos) {
      // The 4 is the blank line's "\r\n\r\n": a head of 100 bytes with a body of 20 makes 124.
      whole = end + 4 + content_length(in.substr(0, end));
    }
  }
  if (end != std::string::npos && !stopping_) {
    const std::size_t space = in.find(' ');
    // The text between the first two spaces: "POST /api/login HTTP/1.1" gives "/api/login".
    const std::string path = in.substr(space + 1, in.find(' ', space + 1) - space - 1);
    {
      const std::lock_guard lock(mutex_);
      // Noted before answering, because answer counts this request among the logins. The lock ends
      // with the block, as requests() takes it again.
      requests_[path].push_back(Clock::now());
    }
    answer(fd, path, in.substr(end + 4));
  }
  ::shutdown(fd, SHUT_RDWR);
  const std::lock_guard lock(mutex_);
  // Removed and closed under one lock; otherwise the destructor could shut down a descriptor
  // number that had already been reused.
  open_fds_.erase(std::remove(open_fds_.begin(), open_fds_.end(), fd), open_fds_.end());
  ::close(fd);
}

void HostileService::answer(int fd, const std::string& path, const std::string& body) {
  // The first logins fail too; then the game is let in, to meet the failures of every later flow.
  if (path == "/api/login" && requests().at(path).size() > failed_logins_) {
    const std::string user = R"({"sucess":2,"message":"ok","user":{"user_id":7,"device_id":")" + form_value(body, "device_id") +
                             R"(","user_coin":250,"user_moblieno":""}})";
    send_all(fd, head("application/json", user.size()) + user);
    return;
  }
  // Sleeps in slices of 10 ms, so a stop need not wait out a stall of 5 s.
  const auto pause = [this](std::chrono::milliseconds span) {
    for (auto left = span; left > 0ms && !stopping_; left -= 10ms) std::this_thread::sleep_for(std::min(left, 10ms));
  };
  switch (mode_.load()) {
    case Hostility::truncated: {
      const std::string json = R"({"success":1,"message":"ok","level":[{"level_id":1,"level_name":"Animals"}]})";
      send_all(fd, head("application/json", json.size()) + json.substr(0, json.size() / 2));
      return;  // closed short of its length
    }
    case Hostility::html: {
      const std::string page = "<html><body><h1>502 Bad Gateway</h1></body></html>";
      send_all(fd, head("text/html", page.size()) + page);
      return;
    }
    case Hostility::huge: {
      // 20 MB is 320 chunks of 64 KB, so a complete answer has exactly the declared length.
      constexpr std::size_t total = 20u << 20;
      if (!send_all(fd, head("application/json", total))) return;
      const std::string chunk(64 << 10, 'x');
      for (std::size_t sent = 0; sent < total && !stopping_; sent += chunk.size()) {
        if (!send_all(fd, chunk)) return;
      }
      return;
    }
    // Nothing is sent; serve then closes the connection.
    case Hostility::dropped: return;
    case Hostility::stalled:
      send_all(fd, chunked_head());
      pause(5000ms);
      return;
    case Hostility::drip:
      // Each chunk is a single space, which JSON allows before a value, so the answer goes on
      // without end and without becoming invalid.
      if (!send_all(fd, chunked_head())) return;
      while (!stopping_ && send_all(fd, "1\r\n \r\n")) pause(50ms);
      return;
    case Hostility::wrong_types: {
      // 2147483648 is one more than a signed 32-bit integer can hold.
      const std::string json =
          R"({"success":"yes","error":[1],"Success":{"a":1},"sucess":true,"message":7,"level":{"x":1},)"
          R"("questionDetail":[1,"two",null],"reward_count":"many","diff":1.5,"user_coin":2147483648})";
      send_all(fd, head("application/json", json.size()) + json);
      return;
    }
    case Hostility::invalid_utf8: {
      // The bytes ff and fe never occur in UTF-8, and c3 begins a two-byte character that the
      // quote cuts short.
      const std::string json = "{\"success\":1,\"error\":false,\"message\":\"\xff\xfe\xc3\",\"level\":[]}";
      send_all(fd, head("application/json", json.size()) + json);
      return;
    }
    case Hostility::long_list: {
      // Built once, at the first such request, and then shared by the connection threads; the
      // language guards the initialisation.
      static const std::string json = long_list();
      send_all(fd, head("application/json", json.size()) + json);
      return;
    }
  }
}

}  // namespace bv::test
