// Tasks handed between the event loops and the workers without a lock: every task handed over
// runs once, in order for each thread that hands them over, however the threads interleave.
#include <gtest/gtest.h>

#include <atomic>
#include <boost/asio/executor_work_guard.hpp>
#include <boost/asio/io_context.hpp>
#include <boost/asio/post.hpp>
#include <chrono>
#include <memory>
#include <thread>
#include <vector>

#include "server/loop_inbox.h"
#include "server/task_stack.h"
#include "server/worker_pool.h"

namespace bv::test {
namespace {

constexpr int senders = 8;
constexpr int per_sender = 20000;

// Senders push while the taker takes what is there, again and again.
TEST(WorkerHandoff, TaskStackGivesEveryTaskOnceInEachSendersOrder) {
  server::TaskStack stack;
  std::vector<std::vector<int>> seen(senders);
  std::atomic<int> done = 0;
  std::vector<std::thread> threads;
  for (int s = 0; s < senders; ++s) {
    threads.emplace_back([&, s] {
      for (int i = 0; i < per_sender; ++i) (void)stack.push([&seen, s, i] { seen[static_cast<std::size_t>(s)].push_back(i); });
      ++done;
    });
  }
  const auto take = [&] {
    for (auto& task : stack.take_all()) task();
  };
  while (done < senders) take();
  for (auto& t : threads) t.join();
  take();
  for (int s = 0; s < senders; ++s) {
    const auto& mine = seen[static_cast<std::size_t>(s)];
    ASSERT_EQ(mine.size(), static_cast<std::size_t>(per_sender)) << "sender " << s;
    for (int i = 0; i < per_sender; ++i) ASSERT_EQ(mine[static_cast<std::size_t>(i)], i) << "sender " << s;
  }
  EXPECT_TRUE(stack.push([] {})) << "a push onto an emptied stack says it was empty";
  EXPECT_FALSE(stack.push([] {}));
}

// Many threads post at once to few workers, and join() runs what is still queued.
TEST(WorkerHandoff, PoolRunsEveryPostedTaskOnceAndJoinRunsTheQueue) {
  std::vector<std::atomic<int>> runs(static_cast<std::size_t>(senders * per_sender));
  {
    server::WorkerPool pool(3, 5);
    std::vector<std::thread> threads;
    for (int s = 0; s < senders; ++s) {
      threads.emplace_back([&, s] {
        for (int i = 0; i < per_sender; ++i) {
          pool.post([&runs, n = s * per_sender + i] { ++runs[static_cast<std::size_t>(n)]; });
        }
      });
    }
    for (auto& t : threads) t.join();
    pool.post([] { throw std::runtime_error("a task that throws loses only itself"); });
    pool.join();
    const server::WorkerLoad load = pool.load();
    EXPECT_EQ(load.busy, 0u);
    EXPECT_EQ(load.queued, 0u);
    bool ran_late = false;
    pool.post([&] { ran_late = true; });
    pool.join();
    EXPECT_FALSE(ran_late) << "a task posted after join() is dropped";
  }
  for (std::size_t n = 0; n < runs.size(); ++n) ASSERT_EQ(runs[n].load(), 1) << "task " << n;
}

// Each sender waits for its task to run before it posts the next, so every post is the last
// one for a moment: a post that skipped waking a loop which was about to sleep would never run.
TEST(WorkerHandoff, LoopInboxRunsEveryPostWithoutALaterOne) {
  constexpr int rounds = 3000;
  boost::asio::io_context ioc;
  auto work = boost::asio::make_work_guard(ioc);
  server::http_detail::LoopInbox inbox(ioc);
  inbox.start();
  std::thread loop([&] { ioc.run(); });
  std::atomic<int> lost = 0;
  std::vector<std::thread> threads;
  for (int s = 0; s < senders; ++s) {
    threads.emplace_back([&] {
      for (int i = 0; i < rounds && lost == 0; ++i) {
        auto ran = std::make_shared<std::atomic<bool>>(false);
        inbox.post([ran] { *ran = true; });
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(2);
        while (!*ran && std::chrono::steady_clock::now() < until) std::this_thread::yield();
        if (!*ran) ++lost;
      }
    });
  }
  for (auto& t : threads) t.join();
  boost::asio::post(ioc, [&] { inbox.close(); });
  work.reset();
  loop.join();
  EXPECT_EQ(lost.load(), 0) << "posts that waited 2 s for a loop with nothing else to do";
}

}  // namespace
}  // namespace bv::test
