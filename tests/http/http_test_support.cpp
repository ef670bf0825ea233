/*
 * Drives an HTTP client from the test's own thread. poll_until() alternates poll() with a short
 * sleep, and the other two client helpers are built on it: fetch() waits for a callback to fill a
 * local, poll_for() waits for a condition that cannot come true. The port helper stands apart and
 * asks the kernel.
 */
#include "http/http_test_support.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <thread>
#include <utility>

namespace bv::test {

bool poll_until(platform::HttpClient& client, const std::function<bool()>& done,
                std::chrono::milliseconds limit) {
  const auto deadline = std::chrono::steady_clock::now() + limit;
  // The condition is checked before the clock, so one that already holds succeeds without a poll,
  // even with a limit of zero.
  while (!done()) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    client.poll();
    std::this_thread::sleep_for(1ms);
  }
  return true;
}

void poll_for(platform::HttpClient& client, std::chrono::milliseconds span) {
  poll_until(client, [] { return false; }, span);
}

std::optional<platform::HttpResult> fetch(platform::HttpClient& client,
                                          platform::HttpRequest request) {
  std::optional<platform::HttpResult> answer;
  const auto id = client.send(std::move(request), [&answer](platform::HttpResult result) {
    answer = std::move(result);
  });
  if (!poll_until(client, [&answer] { return answer.has_value(); })) {
    client.cancel(id);  // the callback points at this frame
  }
  return answer;
}

int unused_port() {
  const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
  // Zeroed, so the port is 0 and bind() lets the kernel choose one, which getsockname() then reads
  // back.
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t size = sizeof address;
  ::bind(fd, reinterpret_cast<sockaddr*>(&address), size);
  ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &size);
  ::close(fd);  // bound but never listening, then freed
  return ntohs(address.sin_port);
}

}  // namespace bv::test
