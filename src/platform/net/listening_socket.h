#pragma once
// A TCP socket bound and listening on the loopback address, on a port the kernel picks. Made
// up front, it gives a local service its address at once: connections wait in the queue
// until whoever takes the socket over starts accepting.
#include <string>

namespace bv::platform {

class ListeningSocket {
 public:
  // Throws std::runtime_error naming the failing call.
  static ListeningSocket loopback();

  ~ListeningSocket();
  ListeningSocket(ListeningSocket&& other) noexcept;
  ListeningSocket& operator=(ListeningSocket&& other) noexcept;
  ListeningSocket(const ListeningSocket&) = delete;
  ListeningSocket& operator=(const ListeningSocket&) = delete;

  [[nodiscard]] int port() const { return port_; }
  [[nodiscard]] std::string base_url() const;  // "http://127.0.0.1:PORT/"
  // Hands the descriptor over; the caller closes it from now on. -1 once released.
  [[nodiscard]] int release();

 private:
  ListeningSocket(int fd, int port) : fd_(fd), port_(port) {}
  int fd_ = -1;
  int port_ = 0;
};

}  // namespace bv::platform
