#pragma once
// A loopback TCP relay that can be cut and restored, for a service that loses its database:
// everything sent to its port goes to the target and back, until cut() closes the port and
// every connection through it; restore() opens the same port again.
#include <atomic>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace bv::test {

class TcpRelay {
 public:
  explicit TcpRelay(int target_port);  // listens on a free loopback port
  ~TcpRelay();
  TcpRelay(const TcpRelay&) = delete;
  TcpRelay& operator=(const TcpRelay&) = delete;

  [[nodiscard]] int port() const { return port_; }
  void cut();
  void restore();

 private:
  void listen();
  void accept_loop(int listener);

  int target_port_;
  int port_ = 0;
  std::mutex mutex_;  // guards what follows
  int listener_ = -1;
  std::vector<int> sockets_;
  std::vector<std::thread> threads_;
};

}  // namespace bv::test
