// The fault proxy in front of a small counting server: what passes through untouched, and
// what each rule does to the client and to the server.
#include "fault_proxy.h"

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <atomic>
#include <thread>

#include "http/loopback_server.h"
#include "process/child_process.h"

namespace bv::test {
namespace {

using namespace std::chrono_literals;

// Answers POST /api/op with the number of requests it got so far.
class CountingServer {
 public:
  // The proxy is judged by what this server saw. The handler adds one before the answer is built,
  // so a request counts even when its answer never gets back to the client.
  CountingServer() {
    server_.routes().Post("/api/op", [this](const httplib::Request& req, httplib::Response& res) {
      res.set_content("n=" + std::to_string(++count_) + " body=" + req.body, "text/plain");
      res.set_header("X-Kept", "yes");
    });
    server_.start();
  }
  // The prefix is cut off and std::stoi stops at the first character that is not a digit, so a
  // slash after the port does no harm.
  int port() const { return std::stoi(server_.url("").substr(std::string("http://127.0.0.1:").size())); }
  int count() const { return count_; }
  // Waits until the server has answered `n` requests, up to `limit`.
  bool reaches(int n, std::chrono::milliseconds limit) const {
    // A client can see its connection close before the server has handled the request, so the
    // count is polled up to a deadline. It is read once more at the end, so a request that lands
    // just as time runs out still passes.
    const auto until = std::chrono::steady_clock::now() + limit;
    while (count_ < n && std::chrono::steady_clock::now() < until) std::this_thread::sleep_for(5ms);
    return count_ >= n;
  }

 private:
  LoopbackServer server_;
  // Atomic because the handler changes it while the test's thread reads it.
  std::atomic<int> count_ = 0;
};

// The 5 s read timeout bounds a test in which no answer comes; keep-alive lets one client send
// several requests over one connection.
httplib::Client client_of(const FaultProxy& proxy) {
  httplib::Client c("127.0.0.1", proxy.port());
  c.set_keep_alive(true);
  c.set_read_timeout(5, 0);
  return c;
}

TEST(FaultProxy, PassesRequestsAndAnswersThroughUntouched) {
  CountingServer server;
  FaultProxy proxy("127.0.0.1", server.port());
  httplib::Client client = client_of(proxy);
  for (int i = 1; i <= 3; ++i) {
    // The query goes along to see that seen() leaves it out. In round 2 the body "a=2" must come
    // back as "n=2 body=a=2".
    const auto r = client.Post("/api/op?x=1", "a=" + std::to_string(i), "application/x-www-form-urlencoded");
    ASSERT_TRUE(r) << i;
    EXPECT_EQ(r->status, 200);
    EXPECT_EQ(r->body, "n=" + std::to_string(i) + " body=a=" + std::to_string(i));
    EXPECT_EQ(r->get_header_value("X-Kept"), "yes");
  }
  // A 404 from the server is an answer like any other: the client gets it, and it counts neither
  // as a fault nor as a request to /api/op.
  const auto missing = client.Get("/nowhere");
  ASSERT_TRUE(missing);
  EXPECT_EQ(missing->status, 404);
  EXPECT_EQ(proxy.seen("/api/op"), 3) << "counted by path, without the query";
  EXPECT_EQ(proxy.faults(), 0);
}

// Each rule hits its request only; the server gets every request all the same.
TEST(FaultProxy, RulesHitTheNthRequestToTheirPath) {
  struct Case {
    const char* rule;
    std::vector<bool> answered;  // requests 1, 2, 3 as the client sees them
    int faults;
  };
  // With "drop /api/op 2" the client gets answers 1 and 3 and loses 2, which is one fault. A
  // delayed answer still arrives yet counts as a fault, and a rule for another path leaves all
  // three requests alone.
  const Case cases[] = {
      {"drop /api/op 2", {true, false, true}, 1},
      {"cut /api/op 1", {false, true, true}, 1},
      {"delay /api/op 3 200", {true, true, true}, 1},
      {"drop /api/op *", {false, false, false}, 3},
      {"drop /api/other 1", {true, true, true}, 0},
  };
  for (const Case& c : cases) {
    CountingServer server;
    FaultProxy proxy("127.0.0.1", server.port(), {parse_fault_rule(c.rule)});
    for (int i = 0; i < 3; ++i) {
      // A new client for each request keeps a connection closed by one fault from touching the
      // next request. It also shows that N counts requests across connections.
      httplib::Client client = client_of(proxy);
      const auto start = std::chrono::steady_clock::now();
      const auto r = client.Post("/api/op", "", "text/plain");
      EXPECT_EQ(static_cast<bool>(r), c.answered[static_cast<std::size_t>(i)]) << c.rule << ", request " << i + 1;
      if (std::string(c.rule).starts_with("delay") && i == 2) {
        EXPECT_GE(std::chrono::steady_clock::now() - start, 200ms) << c.rule;
      }
      // Waiting here keeps the server's count in step with the loop. After a cut the client
      // returns early, and the total checked below could otherwise be read too soon.
      EXPECT_TRUE(server.reaches(i + 1, 5s)) << c.rule << ": the server got request " << i + 1;
    }
    EXPECT_EQ(server.count(), 3) << c.rule;
    EXPECT_EQ(proxy.faults(), c.faults) << c.rule;
  }
}

TEST(FaultProxy, RulesAreReadOrRefusedClearly) {
  const FaultRule delay = parse_fault_rule("delay /api/level_complete 2 1500");
  EXPECT_EQ(delay.kind, FaultKind::Delay);
  EXPECT_EQ(delay.path, "/api/level_complete");
  EXPECT_EQ(delay.nth, 2);
  EXPECT_EQ(delay.delay, 1500ms);
  // "*" is stored as 0, while a written 0 is refused below, so a rule for every request cannot
  // come from a number.
  EXPECT_EQ(parse_fault_rule("cut /x *").nth, 0);
  for (const char* bad : {"", "lose /x 1", "drop x 1", "drop /x", "drop /x 0", "drop /x one", "drop /x 1 5",
                          "delay /x 1", "delay /x 1 soon", "cut /x -1"}) {
    EXPECT_THROW(parse_fault_rule(bad), std::invalid_argument) << bad;
  }
}

TEST(FaultProxy, StopsWhileClientsHoldConnectionsAndDelays) {
  CountingServer server;
  // The delay of 60 s is far longer than the 5 s allowed for stop(), so the test passes only if
  // stop() breaks off a delay in progress.
  auto proxy = std::make_unique<FaultProxy>("127.0.0.1", server.port(), std::vector{parse_fault_rule("delay /api/op 1 60000")});
  std::thread waiting([&] {
    httplib::Client client = client_of(*proxy);
    (void)client.Post("/api/op", "", "text/plain");
  });
  // Once the server has counted the request, it has gone through the proxy and only its answer is
  // outstanding. Stopping earlier might miss the delay altogether.
  ASSERT_TRUE(server.reaches(1, 5s));
  const auto start = std::chrono::steady_clock::now();
  proxy->stop();
  EXPECT_LT(std::chrono::steady_clock::now() - start, 5s);
  waiting.join();
}

// The program: a rule from the command line, the address on standard output, SIGTERM stops it.
TEST(FaultProxy, RunsAsAProgram) {
  CountingServer server;
  ChildProcess proxy(BV_FAULT_PROXY_PROGRAM,
                     {"--target", "http://127.0.0.1:" + std::to_string(server.port()) + "/", "--rule", "drop /api/op 1"},
                     "APILink");
  ASSERT_NE(proxy.printed().find("Listening : http://127.0.0.1:"), std::string::npos) << proxy.printed();
  httplib::Client client("127.0.0.1", proxy.port());
  EXPECT_FALSE(client.Post("/api/op", "", "text/plain")) << "the first answer is dropped";
  const auto second = client.Post("/api/op", "", "text/plain");
  ASSERT_TRUE(second);
  // "n=2" shows that the request whose answer was dropped had reached the server as number 1.
  EXPECT_EQ(second->body, "n=2 body=");
  const auto status = proxy.stop();
  ASSERT_TRUE(status);
  // WIFEXITED tells a normal return from main from death by the signal. The program blocks SIGTERM
  // and takes it with sigwait, so it ends with status 0.
  EXPECT_TRUE(WIFEXITED(*status) && WEXITSTATUS(*status) == 0) << *status;
}

}  // namespace
}  // namespace bv::test
