// Many requests at once, callbacks that send, cancel, teardown, idling.
#include <gtest/gtest.h>

#include <time.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "http/http_test_support.h"
#include "http/loopback_server.h"
#include "platform/http/curl_http_client.h"

namespace bv::platform {
namespace {

using namespace std::chrono_literals;
using test::LoopbackServer;
using test::poll_for;
using test::poll_until;

// /after/N answers "answer N" after N times 40 ms.
void add_delayed_route(LoopbackServer& server) {
  // The pause is spent inside the handler, so overlapping requests rely on the server handling
  // them on several threads.
  server.routes().Get(R"(/after/(\d+))", [](const httplib::Request& q, httplib::Response& r) {
    const int n = std::stoi(q.matches[1]);
    std::this_thread::sleep_for(n * 40ms);
    r.set_content("answer " + std::to_string(n), "text/plain");
  });
}

HttpRequest get(std::string url) {
  return {.method = "GET", .url = std::move(url), .headers = {}, .body = {}};
}

// Ten requests run at once with the delays reversed: request 0 asks for /after/9 and takes 360 ms,
// request 9 asks for /after/0 and finishes first. Steps of 40 ms keep that order steady.
TEST(HttpLifecycle, OverlappingRequestsEachGetTheirOwnAnswerInCompletionOrder) {
  LoopbackServer server;
  add_delayed_route(server);
  server.start();
  auto client = make_curl_http_client({});
  std::vector<std::string> answers(10);
  std::vector<int> finished;

  for (int i = 0; i < 10; ++i) {
    // The first sent is answered last.
    client->send(get(server.url("/after/" + std::to_string(9 - i))), [&, i](HttpResult r) {
      // The index is captured by copy because the loop has moved on when the answer comes.
      answers[i] = r.body;
      finished.push_back(i);
    });
  }
  EXPECT_EQ(client->in_flight(), 10u);
  ASSERT_TRUE(poll_until(*client, [&] { return finished.size() == 10; }));

  for (int i = 0; i < 10; ++i) EXPECT_EQ(answers[i], "answer " + std::to_string(9 - i));
  EXPECT_EQ(finished, (std::vector<int>{9, 8, 7, 6, 5, 4, 3, 2, 1, 0}));
  EXPECT_EQ(client->in_flight(), 0u);
}

// The callback uses the client while that client's poll is still running, so sending from there
// must be allowed. The new request may finish only in a later poll.
TEST(HttpLifecycle, ACallbackThatSendsGetsTheNewAnswerAtALaterPoll) {
  LoopbackServer server;
  add_delayed_route(server);
  server.start();
  auto client = make_curl_http_client({});
  std::string first, second;

  client->send(get(server.url("/after/0")), [&](HttpResult r) {
    first = r.body;
    client->send(get(server.url("/after/1")), [&](HttpResult again) { second = again.body; });
  });
  ASSERT_TRUE(poll_until(*client, [&] { return !first.empty(); }));
  EXPECT_TRUE(second.empty()) << "answered inside the poll that sent it";
  // The finished request is no longer counted, only the one its callback sent.
  EXPECT_EQ(client->in_flight(), 1u);
  ASSERT_TRUE(poll_until(*client, [&] { return !second.empty(); }));

  EXPECT_EQ(first, "answer 0");
  EXPECT_EQ(second, "answer 1");
}

// Cancels one request that is still running and one whose answer is waiting for a poll; the third
// shows that the others are left alone.
TEST(HttpLifecycle, ACancelledRequestNeverCallsBackWhetherOrNotItsAnswerCame) {
  LoopbackServer server;
  add_delayed_route(server);
  server.start();
  auto client = make_curl_http_client({});
  int cancelled_calls = 0;
  std::string kept;

  const auto still_running = client->send(get(server.url("/after/3")), [&](HttpResult) {
    ++cancelled_calls;
  });
  const auto already_answered = client->send(get(server.url("/after/0")), [&](HttpResult) {
    ++cancelled_calls;
  });
  client->send(get(server.url("/after/2")), [&](HttpResult r) { kept = r.body; });
  std::this_thread::sleep_for(40ms);  // /after/0 is done, not yet polled
  // Callbacks run from poll, so the finished answer is still undelivered here, and cancel has to
  // discard it.
  client->cancel(already_answered);
  client->cancel(still_running);
  EXPECT_EQ(client->in_flight(), 1u);
  // Long enough for /after/2 at 80 ms and for the cancelled /after/3 at 120 ms, whose callback
  // would be seen if it still ran.
  poll_for(*client, 200ms);

  EXPECT_EQ(cancelled_calls, 0);
  EXPECT_EQ(kept, "answer 2");
  EXPECT_EQ(client->in_flight(), 0u);
}

// Half of the requests hang for up to 10 s and half are answered but never polled. Destroying the
// client must drop both kinds: waiting for a stalled one would break the 500 ms bound, and
// delivering an answer would raise calls.
TEST(HttpLifecycle, DestroyingWithTransfersInFlightDropsThemWithoutWaiting) {
  LoopbackServer server;
  add_delayed_route(server);
  server.routes().Get("/stall", [&server](const httplib::Request&, httplib::Response& r) {
    r.set_content_provider(10, "text/plain", [&server](size_t, size_t, httplib::DataSink&) {
      server.hold(10s);
      return false;
    });
  });
  server.start();
  int calls = 0;
  auto client = make_curl_http_client({});
  for (int i = 0; i < 4; ++i) {
    client->send(get(server.url("/stall")), [&](HttpResult) { ++calls; });
    client->send(get(server.url("/after/0")), [&](HttpResult) { ++calls; });
  }
  std::this_thread::sleep_for(50ms);  // some answered, some stalled

  const auto started = std::chrono::steady_clock::now();
  client.reset();

  EXPECT_LT(std::chrono::steady_clock::now() - started, 500ms);
  EXPECT_EQ(calls, 0);
}

// Counts the processor time of all threads in the process, so a busy worker shows up although the
// test thread is asleep.
double process_cpu_seconds() {
  timespec now{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
  return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) / 1e9;
}

TEST(HttpLifecycle, AnIdleClientUsesNoCpu) {
  auto client = make_curl_http_client({});
  const std::string refused = "http://127.0.0.1:" + std::to_string(test::unused_port()) + "/";
  // Sends a request first, so that what is measured is a client gone idle after work and not one
  // that has yet to start any.
  ASSERT_TRUE(test::fetch(*client, get(refused)).has_value());  // the worker has run

  const double before = process_cpu_seconds();
  std::this_thread::sleep_for(500ms);
  const double used = process_cpu_seconds() - before;

  // That is 4 % of one core over the half second; a thread that loops without sleeping would use
  // close to all of it.
  EXPECT_LT(used, 0.02) << "the background thread spins";
}

}  // namespace
}  // namespace bv::platform
