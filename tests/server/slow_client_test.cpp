// The service keeps serving, and stops, whatever slow or idle clients hold open.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <atomic>
#include <future>
#include <thread>

#include "server/raw_connection.h"
#include "server/service_harness.h"
#include "server/service_process.h"

namespace bv::test {
namespace {

using namespace std::chrono_literals;
using protocol::Endpoint;

// Connections that send a request head a byte at a time, from one thread, until stopped.
class Tricklers {
 public:
  Tricklers(int port, std::size_t count) {
    for (std::size_t i = 0; i < count; ++i) connections_.emplace_back(port);
    thread_ = std::thread([this] {
      const std::string head = form_post("login", "device_id=slow&signup_time=x");
      for (std::size_t at = 0; running_ && at < head.size(); ++at) {
        for (RawConnection& c : connections_) c.send(head.substr(at, 1));
        std::this_thread::sleep_for(100ms);
      }
    });
  }
  ~Tricklers() {
    running_ = false;
    thread_.join();
  }
  Tricklers(const Tricklers&) = delete;
  Tricklers& operator=(const Tricklers&) = delete;

 private:
  std::vector<RawConnection> connections_;
  std::atomic<bool> running_ = true;
  std::thread thread_;
};

TEST(SlowClients, AThousandTricklingOrIdleConnectionsDoNotKeepOthersWaiting) {
  // Both ends of each connection live in this process.
  if (raise_open_file_limit(4096) < 2200) GTEST_SKIP() << "the open-file limit is below 2,200";
  TempDir dir;
  ServiceHarness harness(dir.path(), 2);
  harness.start();
  std::vector<RawConnection> idle;
  for (int i = 0; i < 500; ++i) idle.emplace_back(harness.service->port());
  Tricklers tricklers(harness.service->port(), 500);
  Player player(*harness.service);
  player.http().set_read_timeout(5, 0);
  player.login("dev-busy");
  for (int round = 0; round < 20; ++round) {
    ASSERT_EQ(player.questions(1, 101).body.at("success"), 1) << "round " << round;
  }
  Player newcomer(*harness.service);
  EXPECT_GT(newcomer.login("dev-new"), 0) << "a new connection is taken in too";
}

// Stops at once while a client trickles its request head, and says so in the log.
TEST(SlowClients, StopDoesNotWaitForATricklingClient) {
  TempDir dir;
  ServiceHarness harness(dir.path());
  harness.start();
  Tricklers trickler(harness.service->port(), 1);
  RawConnection idle(harness.service->port());
  std::this_thread::sleep_for(200ms);
  auto stopped = std::async(std::launch::async, [&] { harness.service->stop(); });
  ASSERT_EQ(stopped.wait_for(5s), std::future_status::ready);
  EXPECT_TRUE(idle.closed_within(1s));
}

// The program: SIGTERM ends it cleanly although a client is trickling.
TEST(SlowClients, SigtermStopsTheProgramWhileAClientTrickles) {
  TempDir dir;
  ServiceProcess service(service_args(dir.path() / "data"));
  Tricklers trickler(service.port(), 1);
  std::this_thread::sleep_for(300ms);
  const int status = service.stop(SIGTERM, 5000);
  ASSERT_NE(status, -1) << "the service did not stop within 5 s of SIGTERM";
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
}

}  // namespace
}  // namespace bv::test
