#include "platform/net/listening_socket.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <stdexcept>
#include <utility>

namespace bv::platform {
namespace {

[[noreturn]] void fail(const char* call, int fd) {
  // Taken before close, which may overwrite errno.
  const std::string reason = std::strerror(errno);
  if (fd >= 0) ::close(fd);
  throw std::runtime_error(std::string("loopback socket: ") + call + " failed (" + reason + ")");
}

}  // namespace

ListeningSocket ListeningSocket::loopback() {
  const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) fail("socket", -1);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  // Port 0 asks the kernel for a free port, so the real number must be read back after bind.
  address.sin_port = 0;
  if (::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) fail("bind", fd);
  if (::listen(fd, SOMAXCONN) != 0) fail("listen", fd);
  socklen_t size = sizeof address;
  if (::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &size) != 0) fail("getsockname", fd);
  return {fd, ntohs(address.sin_port)};
}

ListeningSocket::~ListeningSocket() {
  if (fd_ >= 0) ::close(fd_);
}

ListeningSocket::ListeningSocket(ListeningSocket&& other) noexcept
    : fd_(std::exchange(other.fd_, -1)), port_(other.port_) {}

ListeningSocket& ListeningSocket::operator=(ListeningSocket&& other) noexcept {
  // A self-move would otherwise close the descriptor and then keep its stale number.
  if (this != &other) {
    if (fd_ >= 0) ::close(fd_);
    fd_ = std::exchange(other.fd_, -1);
    port_ = other.port_;
  }
  return *this;
}

std::string ListeningSocket::base_url() const { return "http://127.0.0.1:" + std::to_string(port_) + "/"; }

int ListeningSocket::release() { return std::exchange(fd_, -1); }

}  // namespace bv::platform
