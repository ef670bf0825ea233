/*
 * Forwards loopback connections with one accepting thread and one further thread per connection,
 * all using blocking calls. listen() starts the accepting thread, which pairs each client with a
 * new connection to the target and gives the pair to pump(). cut() wakes the threads by shutting
 * their sockets down, joins them and only then closes the descriptors.
 */
#include "server/tcp_relay.h"

#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <stdexcept>

namespace bv::test {
namespace {

sockaddr_in loopback(int port) {
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_port = htons(static_cast<std::uint16_t>(port));
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  return a;
}

// Copies both ways until either side ends.
void pump(int a, int b) {
  pollfd fds[2] = {{a, POLLIN, 0}, {b, POLLIN, 0}};
  char buffer[16384];
  for (;;) {
    if (::poll(fds, 2, -1) < 0) return;
    for (int i = 0; i < 2; ++i) {
      if (fds[i].revents == 0) continue;
      const ssize_t n = ::read(fds[i].fd, buffer, sizeof buffer);
      // Zero is the end of the stream; one side ending ends both directions.
      if (n <= 0) return;
      for (ssize_t done = 0; done < n;) {
        // A side the cut closed must not kill the test with SIGPIPE.
        const ssize_t w = ::send(fds[1 - i].fd, buffer + done, static_cast<std::size_t>(n - done), MSG_NOSIGNAL);
        if (w <= 0) return;
        done += w;
      }
    }
  }
}

}  // namespace

TcpRelay::TcpRelay(int target_port) : target_port_(target_port) { listen(); }

TcpRelay::~TcpRelay() { cut(); }

void TcpRelay::listen() {
  const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
  const int on = 1;
  ::setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
  // port_ is 0 the first time, so the system picks a free port; getsockname() below stores it, and
  // a later call binds the same one.
  sockaddr_in a = loopback(port_);
  if (::bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0 || ::listen(fd, 64) != 0) {
    ::close(fd);
    throw std::runtime_error("the relay cannot listen");
  }
  socklen_t size = sizeof a;
  ::getsockname(fd, reinterpret_cast<sockaddr*>(&a), &size);
  port_ = ntohs(a.sin_port);
  const std::lock_guard lock(mutex_);
  listener_ = fd;
  threads_.emplace_back([this, fd] { accept_loop(fd); });
}

void TcpRelay::accept_loop(int listener) {
  for (;;) {
    const int client = ::accept(listener, nullptr, nullptr);
    if (client < 0) return;
    const int target = ::socket(AF_INET, SOCK_STREAM, 0);
    const sockaddr_in a = loopback(target_port_);
    if (::connect(target, reinterpret_cast<const sockaddr*>(&a), sizeof a) != 0) {
      ::close(client);
      ::close(target);
      // A target that refuses costs only this client; the relay keeps accepting.
      continue;
    }
    const std::lock_guard lock(mutex_);
    sockets_.push_back(client);
    sockets_.push_back(target);
    threads_.emplace_back([client, target] { pump(client, target); });
  }
}

void TcpRelay::cut() {
  std::vector<std::thread> threads;
  {
    const std::lock_guard lock(mutex_);
    if (listener_ >= 0) ::shutdown(listener_, SHUT_RDWR);
    for (const int s : sockets_) ::shutdown(s, SHUT_RDWR);
    threads.swap(threads_);
  }
  // Joined without the lock, because accept_loop() may be waiting for it to store a pair and would
  // never finish.
  for (auto& t : threads) t.join();
  const std::lock_guard lock(mutex_);
  if (listener_ >= 0) ::close(listener_);
  // With -1 here and the list emptied, a second cut(), such as the destructor's, finds nothing to
  // close.
  listener_ = -1;
  for (const int s : sockets_) ::close(s);
  sockets_.clear();
}

void TcpRelay::restore() { listen(); }

}  // namespace bv::test
