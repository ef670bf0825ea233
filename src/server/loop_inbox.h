#pragma once
// What other threads hand to one event loop (the workers' answers), run on the loop's thread.
// Handing over takes no lock of the loop's: the task goes on a TaskStack and an eventfd wakes
// the loop, so a worker put aside by the scheduler while it hands an answer over never holds
// the loop up (a post into the loop's io_context would take the loop's own mutex).
//
//   LoopInbox inbox(ioc);
//   inbox.start();                        // before or on the loop: it waits for tasks
//   inbox.post([] { answer(); });         // any thread
//   inbox.close();                        // on the loop: runs what came, waits no more
#include <atomic>
#include <boost/asio/io_context.hpp>
#include <boost/asio/posix/stream_descriptor.hpp>

#include "server/task_stack.h"

namespace bv::server::http_detail {

class LoopInbox {
 public:
  explicit LoopInbox(boost::asio::io_context& ioc);
  LoopInbox(const LoopInbox&) = delete;
  LoopInbox& operator=(const LoopInbox&) = delete;

  void post(TaskStack::Task task);
  void start();
  void close();

 private:
  void run_handed();
  void run_until_empty();

  TaskStack tasks_;
  std::atomic<bool> running_ = false;  // the loop runs tasks, and looks again before it waits
  boost::asio::posix::basic_stream_descriptor<boost::asio::io_context::executor_type> wake_;
  bool open_ = true;
};

}  // namespace bv::server::http_detail
