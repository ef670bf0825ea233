/*
 * Runs an httplib server on a thread of its own for as long as the object lives. start() binds
 * first, so that the port is known, and returns once the accept loop runs. Teardown goes the other
 * way: parked handlers are woken, then the server is stopped and its thread joined.
 */
#include "http/loopback_server.h"

#include <sys/socket.h>

#include <gtest/gtest.h>

namespace bv::test {

void LoopbackServer::Server::widen_backlog() { ::listen(svr_sock_, SOMAXCONN); }

LoopbackServer::LoopbackServer(std::size_t threads) {
  // Without these every request on loopback waits ~40 ms or a free thread.
  server_.set_tcp_nodelay(true);
  server_.set_keep_alive_max_count(10000);
  server_.new_task_queue = [threads] { return new httplib::ThreadPool(threads); };
}

LoopbackServer::~LoopbackServer() {
  release();
  // Not joinable if start() was never called or gave up before making the thread.
  if (!thread_.joinable()) return;
  server_.stop();
  thread_.join();
}

void LoopbackServer::start() {
  port_ = server_.bind_to_any_port("127.0.0.1");
  server_.widen_backlog();
  ASSERT_GT(port_, 0) << "no free loopback port";
  thread_ = std::thread([this] { server_.listen_after_bind(); });
  // stop() is ignored until the accept loop runs.
  while (!server_.is_running()) std::this_thread::yield();
}

std::string LoopbackServer::url(const std::string& path) const {
  return "http://127.0.0.1:" + std::to_string(port_) + path;
}

void LoopbackServer::hold(std::chrono::milliseconds limit) {
  std::unique_lock lock(mutex_);
  // The flag is never reset, so a hold() that begins after release() returns at once.
  released_cv_.wait_for(lock, limit, [this] { return released_; });
}

void LoopbackServer::release() {
  {
    const std::lock_guard lock(mutex_);
    released_ = true;
  }
  released_cv_.notify_all();
}

}  // namespace bv::test
