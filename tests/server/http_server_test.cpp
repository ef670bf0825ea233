// The service's HTTP server against clients that trickle, idle, send too much or never end.
#include <gtest/gtest.h>

#include <atomic>
#include <future>
#include <thread>
#include <vector>

#include "server/http_server.h"
#include "server/raw_connection.h"

namespace bv::test {
namespace {

using namespace std::chrono_literals;
using server::HttpRequest;
using server::HttpResponse;

// Answers with the size of the body it got; refusals name their status.
std::unique_ptr<server::HttpServer> echo_server(server::HttpServerSettings settings, std::atomic<int>* served = nullptr) {
  auto s = server::HttpServer::bind(std::move(settings));
  s->serve(
      [served](const HttpRequest& r) {
        if (served) ++*served;
        return HttpResponse{200, "text/plain", r.method + " " + r.path + " " + std::to_string(r.body.size()), {}};
      },
      [](int status, const HttpRequest&) { return HttpResponse{status, "text/plain", "refused", {}}; });
  return s;
}

// Deadlines long enough for the test's own waits for silence.
server::HttpServerSettings test_settings() {
  server::HttpServerSettings s;
  s.threads = 2;
  s.max_body_bytes = 1024;
  s.head_timeout = 10s;
  s.idle_timeout = 10s;
  s.body_timeout = 10s;
  return s;
}

server::HttpServerSettings short_deadlines() {
  server::HttpServerSettings s = test_settings();
  s.head_timeout = 400ms;
  s.idle_timeout = 300ms;
  s.body_timeout = 400ms;
  return s;
}

std::string status_line(const std::string& answer) { return answer.substr(0, answer.find("\r\n")); }

TEST(HttpServer, KeepsConnectionsAliveAndAnswersPipelinedRequestsInOrder) {
  auto server = echo_server(test_settings());
  RawConnection c(server->port());
  ASSERT_TRUE(c.send(form_post("a", "x=1") + form_post("b", "y=22")));
  const std::string both = c.read_until_closed(1s);
  EXPECT_NE(both.find("POST /api/a 3"), std::string::npos) << both;
  EXPECT_NE(both.find("POST /api/b 4"), std::string::npos) << both;
  EXPECT_LT(both.find("/api/a"), both.find("/api/b"));
  ASSERT_TRUE(c.send(form_post("c", "", "Connection: close\r\n")));
  EXPECT_NE(c.read_until_closed(2s).find("POST /api/c 0"), std::string::npos);
  EXPECT_TRUE(c.closed_within(1s));
}

TEST(HttpServer, AnswersAnExpectedContinueBeforeTheBody) {
  auto server = echo_server(test_settings());
  RawConnection c(server->port());
  const std::string request = form_post("a", "x=12345", "Expect: 100-continue\r\n");
  const std::string head = request.substr(0, request.size() - 7);
  ASSERT_TRUE(c.send(head));
  EXPECT_EQ(status_line(c.read_until_closed(1s)), "HTTP/1.1 100 Continue");
  ASSERT_TRUE(c.send("x=12345"));
  EXPECT_NE(c.read_until_closed(1s).find("POST /api/a 7"), std::string::npos);
}

// Heads that trickle in, silent connections and bodies that never end are closed at their
// deadlines, while others are served meanwhile.
TEST(HttpServer, SlowAndSilentClientsAreClosedAtTheirDeadlines) {
  auto server = echo_server(short_deadlines());
  RawConnection silent(server->port());
  RawConnection trickler(server->port());
  RawConnection stalled_body(server->port());
  RawConnection kept(server->port());
  ASSERT_TRUE(stalled_body.send(form_post("a", "x=1").substr(0, form_post("a", "x=1").size() - 2)));
  ASSERT_TRUE(kept.send(form_post("a", "")));
  std::atomic<bool> trickling = true;
  std::thread drip([&] {
    const std::string head = form_post("a", "");
    for (std::size_t i = 0; trickling && i < head.size() && trickler.send(head.substr(i, 1)); ++i) {
      std::this_thread::sleep_for(20ms);
    }
  });
  RawConnection normal(server->port());
  ASSERT_TRUE(normal.send(form_post("b", "", "Connection: close\r\n")));
  EXPECT_EQ(status_line(normal.read_until_closed(2s)), "HTTP/1.1 200 OK") << "served beside the slow ones";
  EXPECT_TRUE(silent.closed_within(3s));
  EXPECT_TRUE(trickler.closed_within(3s));
  EXPECT_TRUE(stalled_body.closed_within(3s));
  EXPECT_TRUE(kept.closed_within(3s)) << "a kept-alive connection left idle";
  trickling = false;
  drip.join();
}

// The limit holds while the body is read, so a chunked body is refused as soon as it grows past
// it: the answer comes although the body has not ended.
TEST(HttpServer, BodiesOverTheLimitAreRefusedWithoutReadingThemWhole) {
  auto server = echo_server(test_settings());
  RawConnection chunked(server->port());
  std::string request = "POST /api/a HTTP/1.1\r\nHost: x\r\nTransfer-Encoding: chunked\r\n\r\n";
  for (int i = 0; i < 8; ++i) request += "200\r\n" + std::string(512, 'a') + "\r\n";  // 4 KiB, no last chunk
  ASSERT_TRUE(chunked.send(request));
  EXPECT_EQ(status_line(chunked.read_until_closed(2s)), "HTTP/1.1 413 Payload Too Large");

  RawConnection declared(server->port());
  ASSERT_TRUE(declared.send("POST /api/a HTTP/1.1\r\nHost: x\r\nContent-Length: 1073741824\r\n\r\nx=1"));
  EXPECT_EQ(status_line(declared.read_until_closed(2s)), "HTTP/1.1 413 Payload Too Large");

  // A client that goes on sending gets the refusal and a closed connection long before its
  // 64 MB are through.
  RawConnection endless(server->port());
  ASSERT_TRUE(endless.send("POST /api/a HTTP/1.1\r\nHost: x\r\nTransfer-Encoding: chunked\r\n\r\n"));
  const std::string chunk = "4000\r\n" + std::string(0x4000, 'b') + "\r\n";
  std::size_t sent = 0;
  while (sent < (64u << 20) && endless.send(chunk)) sent += chunk.size();
  EXPECT_LT(sent, 64u << 20);
}

TEST(HttpServer, OversizedHeadsAndMalformedRequestsAreRefused) {
  auto settings = test_settings();
  settings.max_head_bytes = 2048;
  auto server = echo_server(settings);
  RawConnection big(server->port());
  ASSERT_TRUE(big.send("GET / HTTP/1.1\r\nX-Pad: " + std::string(4096, 'p') + "\r\n\r\n"));
  EXPECT_EQ(status_line(big.read_until_closed(2s)).substr(0, 12), "HTTP/1.1 431");
  RawConnection broken(server->port());
  ASSERT_TRUE(broken.send("POST /api/a HTTP/1.1\r\nContent-Length: x\r\n\r\n"));
  EXPECT_EQ(status_line(broken.read_until_closed(2s)), "HTTP/1.1 400 Bad Request");
}

// Only a lone "chunked" frames a body by Transfer-Encoding. Any other coding list leaves the
// end of the body unknown: the request is refused with 400 and the connection closed, so the
// body's bytes are never run as a request of their own (behind a proxy that would be request
// smuggling).
TEST(HttpServer, TransferEncodingsOtherThanChunkedAreRefusedAndTheConnectionClosed) {
  const std::string smuggled = "POST /api/smuggled HTTP/1.1\r\nHost: x\r\nContent-Length: 0\r\n\r\n";
  const std::string chunked_body = "3\r\nx=1\r\n0\r\n\r\n";
  struct Case {
    const char* what;
    std::string head;  // request line and headers, without the blank line
    std::string body;
  };
  const std::string post = "POST /api/a HTTP/1.1\r\nHost: x\r\n";
  const std::vector<Case> cases = {
      {"identity", post + "Transfer-Encoding: identity", smuggled},
      {"gzip", post + "Transfer-Encoding: gzip", smuggled},
      {"chunked, identity", post + "Transfer-Encoding: chunked, identity", smuggled},
      {"gzip, chunked", post + "Transfer-Encoding: gzip, chunked", chunked_body + smuggled},
      {"chunked twice in one list", post + "Transfer-Encoding: chunked, chunked", chunked_body + smuggled},
      {"two fields", post + "Transfer-Encoding: gzip\r\nTransfer-Encoding: chunked", chunked_body + smuggled},
      {"empty", post + "Transfer-Encoding: ", smuggled},
      {"with a parameter", post + "Transfer-Encoding: chunked;q=1", chunked_body + smuggled},
      {"beside Content-Length", post + "Content-Length: 3\r\nTransfer-Encoding: chunked", chunked_body + smuggled},
      {"on HTTP/1.0", "POST /api/a HTTP/1.0\r\nHost: x\r\nTransfer-Encoding: chunked", chunked_body + smuggled},
  };
  for (const Case& c : cases) {
    std::atomic<int> served = 0;
    auto server = echo_server(test_settings(), &served);
    RawConnection conn(server->port());
    ASSERT_TRUE(conn.send(c.head + "\r\n\r\n" + c.body)) << c.what;
    const std::string answer = conn.read_until_closed(2s);
    EXPECT_EQ(status_line(answer), "HTTP/1.1 400 Bad Request") << c.what;
    EXPECT_EQ(answer.find("smuggled"), std::string::npos) << c.what << ": the body ran as a request\n" << answer;
    EXPECT_EQ(served, 0) << c.what;
    EXPECT_TRUE(conn.closed_within(2s)) << c.what;
  }
  // A lone "chunked", in any case and with spaces around it, is read as a chunked body.
  for (const char* coding : {"chunked", "Chunked", " CHUNKED "}) {
    auto server = echo_server(test_settings());
    RawConnection conn(server->port());
    ASSERT_TRUE(conn.send(post + "Transfer-Encoding:" + coding + "\r\nConnection: close\r\n\r\n" + chunked_body));
    EXPECT_NE(conn.read_until_closed(2s).find("POST /api/a 3"), std::string::npos) << coding;
  }
}

// A request that blocks (on storage) is answered on a worker: the other connections of its loop
// are served meanwhile, and so are other blocking requests while workers are free.
TEST(HttpServer, ABlockingRequestHoldsUpNoOtherConnection) {
  auto settings = test_settings();
  settings.threads = 1;  // one loop for every connection
  settings.workers = 2;
  std::promise<void> release;
  std::shared_future<void> released = release.get_future().share();
  auto server = server::HttpServer::bind(settings);
  server->serve(server::HttpHandlers{
      [released](const HttpRequest& r) {
        if (r.path == "/api/stuck") released.wait();
        return HttpResponse{200, "text/plain", r.path, {}};
      },
      {}, [](const HttpRequest& r) { return r.path != "/api/quick"; }, {}});
  RawConnection stuck(server->port());
  ASSERT_TRUE(stuck.send(form_post("stuck", "")));
  std::this_thread::sleep_for(100ms);
  for (const char* path : {"quick", "other"}) {
    RawConnection c(server->port());
    ASSERT_TRUE(c.send(form_post(path, "", "Connection: close\r\n")));
    const std::string answer = c.read_until_closed(2s);
    EXPECT_NE(answer.find(std::string("/api/") + path), std::string::npos) << path << " waited for the stuck one";
  }
  EXPECT_EQ(stuck.read_until_closed(100ms), "") << "still stuck";
  release.set_value();
  EXPECT_NE(stuck.read_until_closed(500ms).find("/api/stuck"), std::string::npos);
}

// drain() takes no new connection and closes at once the ones without a whole request head,
// lets a request under way finish with "Connection: close", and returns when it is done.
TEST(HttpServer, DrainFinishesTheRequestsUnderWayAndTakesNoNewOnes) {
  auto settings = test_settings();
  settings.workers = 1;
  std::promise<void> release;
  std::shared_future<void> released = release.get_future().share();
  std::promise<void> entered;
  auto server = server::HttpServer::bind(settings);
  server->serve(server::HttpHandlers{
      [&entered, released](const HttpRequest& r) {
        entered.set_value();
        released.wait();
        return HttpResponse{200, "text/plain", r.path, {}};
      },
      {}, [](const HttpRequest&) { return true; }, {}});
  const int port = server->port();
  RawConnection busy(port);
  RawConnection idle(port);
  RawConnection half_head(port);
  ASSERT_TRUE(busy.send(form_post("busy", "")));
  ASSERT_TRUE(half_head.send("POST /api/a HTTP/1.1\r\nHo"));
  entered.get_future().wait();
  auto drained = std::async(std::launch::async, [&] { server->drain(5s); });
  EXPECT_TRUE(idle.closed_within(1s)) << "an idle connection is closed at once";
  EXPECT_TRUE(half_head.closed_within(1s)) << "so is one still sending its head";
  std::this_thread::sleep_for(100ms);
  EXPECT_TRUE(server->draining());
  EXPECT_THROW(RawConnection late(port), std::runtime_error) << "no new connection is taken";
  EXPECT_EQ(drained.wait_for(100ms), std::future_status::timeout) << "the request under way is waited for";
  release.set_value();
  const std::string answer = busy.read_until_closed(2s);
  EXPECT_NE(answer.find("/api/busy"), std::string::npos) << answer;
  EXPECT_NE(answer.find("Connection: close"), std::string::npos) << answer;
  EXPECT_EQ(drained.wait_for(3s), std::future_status::ready);
}

// A drain that runs out of time stops the server: a body that never ends does not hold it.
TEST(HttpServer, DrainStopsWithinItsTime) {
  auto server = echo_server(test_settings());
  RawConnection trickler(server->port());
  ASSERT_TRUE(trickler.send(form_post("a", "x=1").substr(0, form_post("a", "x=1").size() - 1)));
  std::this_thread::sleep_for(50ms);
  const auto before = std::chrono::steady_clock::now();
  server->drain(300ms);
  const auto took = std::chrono::steady_clock::now() - before;
  EXPECT_GE(took, 250ms);
  EXPECT_LT(took, 2s);
  EXPECT_TRUE(trickler.closed_within(1s));
}

// A request's peer is the connection's address; behind a trusted proxy, the last address the
// proxy put in X-Forwarded-For. From anyone else the header changes nothing.
TEST(HttpServer, APeerIsTakenFromForwardedForOnlyBehindATrustedProxy) {
  for (const bool trusted : {false, true}) {
    auto settings = test_settings();
    if (trusted) settings.trusted_proxies = {"10.9.9.9", "127.0.0.1"};
    auto server = server::HttpServer::bind(settings);
    server->serve([](const HttpRequest& r) { return HttpResponse{200, "text/plain", "peer=" + r.peer + ";", {}}; }, {});
    RawConnection c(server->port());
    ASSERT_TRUE(c.send(form_post("a", "", "X-Forwarded-For: 198.51.100.4, 192.0.2.7 \r\nConnection: close\r\n")));
    const std::string answer = c.read_until_closed(2s);
    EXPECT_NE(answer.find(trusted ? "peer=192.0.2.7;" : "peer=127.0.0.1;"), std::string::npos) << answer;
  }
}

// stop() closes every connection, whatever its state, and returns at once.
TEST(HttpServer, StopClosesEveryConnectionAtOnce) {
  auto server = echo_server(test_settings());
  RawConnection silent(server->port());
  RawConnection half_head(server->port());
  RawConnection half_body(server->port());
  RawConnection kept(server->port());
  ASSERT_TRUE(half_head.send("POST /api/a HTTP/1.1\r\nHo"));
  ASSERT_TRUE(half_body.send(form_post("a", "x=1").substr(0, form_post("a", "x=1").size() - 1)));
  ASSERT_TRUE(kept.send(form_post("a", "")));
  EXPECT_EQ(status_line(kept.read_until_closed(1s)), "HTTP/1.1 200 OK");
  auto stopped = std::async(std::launch::async, [&] { server->stop(); });
  ASSERT_EQ(stopped.wait_for(5s), std::future_status::ready);
  for (RawConnection* c : {&silent, &half_head, &half_body, &kept}) EXPECT_TRUE(c->closed_within(1s));
}

}  // namespace
}  // namespace bv::test
