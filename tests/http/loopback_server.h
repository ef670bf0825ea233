#pragma once

#include <httplib.h>

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <mutex>
#include <string>
#include <thread>

namespace bv::test {

// A real HTTP server on 127.0.0.1 and a free port. Add routes through
// routes(), then start(). Handlers may park in hold(); teardown frees them.
class LoopbackServer {
 public:
  explicit LoopbackServer(std::size_t threads = 16);
  ~LoopbackServer();
  LoopbackServer(const LoopbackServer&) = delete;
  LoopbackServer& operator=(const LoopbackServer&) = delete;

  httplib::Server& routes() { return server_; }
  void start();
  std::string url(const std::string& path) const;

  // Waits until teardown or `limit`, whichever comes first.
  void hold(std::chrono::milliseconds limit);

 private:
  void release();

  // The packaged library listens with a queue of 5; a burst of new connections would wait a
  // second for SYN retries. Listening again on the bound socket widens the queue.
  class Server final : public httplib::Server {
   public:
    void widen_backlog();
  };
  Server server_;
  int port_ = 0;
  std::thread thread_;
  std::mutex mutex_;
  std::condition_variable released_cv_;
  bool released_ = false;
};

}  // namespace bv::test
