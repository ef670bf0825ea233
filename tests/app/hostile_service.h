#pragma once
// A game service on loopback that fails the first three logins and every request after them
// but later logins in one chosen way: a body cut short, an HTML page, 20 MB, a dropped connection, a stall, a drip of
// one byte every 50 ms, JSON of the wrong types, invalid UTF-8 or a list far past the decoder's
// cap. It records when each request came, per endpoint. Raw sockets, so that every fault is
// exactly what goes over the wire.
#include <atomic>
#include <chrono>
#include <map>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

namespace bv::test {

enum class Hostility { truncated, html, huge, dropped, stalled, drip, wrong_types, invalid_utf8, long_list };

// Every way, in order, and its name.
const std::vector<Hostility>& every_hostility();
std::string_view name_of(Hostility mode);

class HostileService {
 public:
  using Clock = std::chrono::steady_clock;

  // The logins after the first `failed_logins` are answered well.
  explicit HostileService(Hostility mode, std::size_t failed_logins = 3);
  ~HostileService();
  HostileService(const HostileService&) = delete;
  HostileService& operator=(const HostileService&) = delete;

  std::string api_link() const { return "http://127.0.0.1:" + std::to_string(port_) + "/api/"; }
  // Switches the way of failing from the next request on.
  void set_mode(Hostility mode) { mode_ = mode; }
  // When each request came, by path ("/api/login", ...).
  std::map<std::string, std::vector<Clock::time_point>> requests() const;

 private:
  void accept_loop();
  void serve(int fd);
  void answer(int fd, const std::string& path, const std::string& body);
  bool send_all(int fd, std::string_view bytes) const;

  std::size_t failed_logins_;
  int listener_ = -1;
  int port_ = 0;
  std::atomic<Hostility> mode_;
  std::atomic<bool> stopping_{false};
  std::thread acceptor_;
  mutable std::mutex mutex_;
  std::vector<std::thread> connections_;
  std::vector<int> open_fds_;
  std::map<std::string, std::vector<Clock::time_point>> requests_;
};

}  // namespace bv::test
