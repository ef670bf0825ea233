#include "server/loop_inbox.h"

#include <sys/eventfd.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <stdexcept>
#include <string>

namespace bv::server::http_detail {
namespace {

int new_eventfd() {
  const int fd = ::eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
  if (fd < 0) throw std::runtime_error(std::string("cannot make an eventfd for an event loop: ") + std::strerror(errno));
  return fd;
}

}  // namespace

LoopInbox::LoopInbox(boost::asio::io_context& ioc) : wake_(ioc.get_executor(), new_eventfd()) {}

// A post wakes the loop unless the loop is running tasks: then it looks at the stack again
// after it says it stopped, and either it finds this task or this post sees it stopped (both
// sides store, then load, in one order), so no task waits for another thread to wake it.
void LoopInbox::post(TaskStack::Task task) {
  tasks_.push(std::move(task));
  if (running_.load()) return;
  const std::uint64_t one = 1;
  // Fails only when the counter is full, and then the loop is woken already.
  (void)!::write(wake_.native_handle(), &one, sizeof one);
}

void LoopInbox::start() {
  wake_.async_wait(boost::asio::posix::descriptor_base::wait_read, [this](const boost::system::error_code& ec) {
    if (ec || !open_) return;
    std::uint64_t count = 0;
    (void)!::read(wake_.native_handle(), &count, sizeof count);
    start();
    run_until_empty();
  });
}

void LoopInbox::run_until_empty() {
  running_.store(true);
  for (;;) {
    run_handed();
    running_.store(false);
    if (tasks_.empty()) return;
    running_.store(true);
  }
}

void LoopInbox::run_handed() {
  for (auto& task : tasks_.take_all()) {
    try {
      task();
    } catch (...) {
      // A task that throws loses only itself (its connection); the others still run.
    }
  }
}

void LoopInbox::close() {
  open_ = false;
  run_handed();
  boost::system::error_code ec;
  wake_.close(ec);
}

}  // namespace bv::server::http_detail
