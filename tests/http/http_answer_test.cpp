// What the caller gets back: answers of any status, and transport failures.
#include <gtest/gtest.h>

#include <chrono>

#include "http/http_test_support.h"
#include "http/loopback_server.h"
#include "platform/http/curl_http_client.h"

namespace bv::platform {
namespace {

using namespace std::chrono_literals;
using test::fetch;
using test::LoopbackServer;

const std::string not_found_page = "<html><body><h1>Not Found</h1></body></html>\n";
const std::string error_page = "<!DOCTYPE html><html><p>Internal &amp; broken</p></html>";

HttpRequest get(std::string url) {
  return {.method = "GET", .url = std::move(url), .headers = {}, .body = {}};
}

// An answer counts as ok once it has arrived, whatever its status: 404 and 500 come back with ok
// true and their pages unchanged. The redirect is followed inside the client, so the caller sees
// only the 200 and the body of /target.
TEST(HttpAnswer, AnyStatusArrivesWithTheBodyAsSent) {
  LoopbackServer server;
  auto& routes = server.routes();
  routes.Post("/missing", [](const httplib::Request&, httplib::Response& r) {
    r.status = 404;
    r.set_content(not_found_page, "text/html");
  });
  routes.Post("/broken", [](const httplib::Request&, httplib::Response& r) {
    r.status = 500;
    r.set_content(error_page, "text/html");
  });
  routes.Get("/moved", [](const httplib::Request&, httplib::Response& r) {
    r.set_redirect("/target");
  });
  routes.Get("/target", [](const httplib::Request&, httplib::Response& r) {
    r.set_content("arrived", "text/plain");
  });
  server.start();
  auto client = make_curl_http_client({});

  const struct {
    HttpRequest request;
    int status;
    std::string body;
  } cases[] = {
      {{"POST", server.url("/missing"), {}, ""}, 404, not_found_page},
      {{"POST", server.url("/broken"), {}, "a=1"}, 500, error_page},
      {get(server.url("/moved")), 200, "arrived"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.request.url);
    const auto answer = fetch(*client, c.request);
    ASSERT_TRUE(answer.has_value());
    EXPECT_TRUE(answer->ok) << answer->error;
    EXPECT_EQ(answer->status, c.status);
    EXPECT_EQ(answer->body, c.body);
  }
}

// Routes that fail in each way a transfer can fail.
void add_failing_routes(LoopbackServer& server) {
  // The handlers for /stall and /drip keep a reference to server, which must therefore outlive its
  // routes.
  auto& routes = server.routes();
  routes.Get("/stall", [&server](const httplib::Request&, httplib::Response& r) {
    r.set_content_provider(100, "text/plain", [&server](size_t, size_t, httplib::DataSink&) {
      // The hold far outlasts the client's 1 s stall limit, so it is the client that gives up.
      server.hold(10s);  // headers are out, the body never comes
      return false;
    });
  });
  routes.Get("/cut", [](const httplib::Request&, httplib::Response& r) {
    r.set_content_provider(1000, "text/plain", [](size_t, size_t, httplib::DataSink& sink) {
      sink.write(std::string(100, 'c').data(), 100);
      return false;  // drops the connection 900 bytes short
    });
  });
  // Makes a handler that sends the same 20 MB with or without a length announced. With a length
  // the client can refuse on the headers; without one it has to count what arrives, and the 17th
  // chunk of 64 KB is the first past its 1 MB cap.
  const auto twenty_megabytes = [](bool announced) {
    return [announced](const httplib::Request&, httplib::Response& r) {
      constexpr size_t total = 20u << 20;
      const auto provide = [](size_t offset, httplib::DataSink& sink) {
        static const std::string chunk(64 << 10, 'z');
        // A chunked body has no length to stop at, so its end must be signalled; it comes after
        // 320 chunks.
        if (offset >= total) {
          sink.done();
          return true;
        }
        return sink.write(chunk.data(), chunk.size());
      };
      if (announced) {
        r.set_content_provider(total, "application/octet-stream",
                               [provide](size_t offset, size_t, httplib::DataSink& sink) {
                                 return provide(offset, sink);
                               });
      } else {
        r.set_chunked_content_provider("application/octet-stream", provide);
      }
    };
  };
  routes.Get("/huge-announced", twenty_megabytes(true));
  routes.Get("/huge-chunked", twenty_megabytes(false));
  // One byte every 50 ms: never slow enough for the stall time-out, never finished.
  routes.Get("/drip", [&server](const httplib::Request&, httplib::Response& r) {
    // At this pace a 1.5 s deadline lets about 30 bytes through, so the size cap plays no part.
    r.set_chunked_content_provider("text/plain", [&server](size_t, httplib::DataSink& sink) {
      server.hold(50ms);
      return sink.write("d", 1);
    });
  });
  routes.Get("/loop", [](const httplib::Request&, httplib::Response& r) {
    // Points at itself, so only the client's own limit on redirects ends it.
    r.set_redirect("/loop");
  });
  routes.Get("/to-file", [](const httplib::Request&, httplib::Response& r) {
    // A client that followed this would answer with a file of the local machine; the test expects
    // the scheme to be refused.
    r.set_redirect("file:///etc/hostname");
  });
}

// Each way to fail must give exactly one callback with ok false, status 0 and an empty body. That
// holds even where part of an answer had come: /cut delivers 100 bytes before it breaks off, and
// none of them may reach the caller.
TEST(HttpAnswer, TransportFailuresArriveOnceAsFailures) {
  LoopbackServer server;
  add_failing_routes(server);
  server.start();
  // Nothing listens on this port, so the connection is refused at once instead of running into a
  // time-out.
  const std::string refused = "http://127.0.0.1:" + std::to_string(test::unused_port()) + "/";

  const struct {
    const char* what;
    HttpRequest request;
    // Bounds both the wait for the callback and the time measured since the send. The rows that
    // need a time-out to fire get 3 s, the ones that fail at once 1 s.
    std::chrono::milliseconds within;
    // A fragment of the message that tells this failure from the others: /cut promises 1000 bytes
    // and sends 100, hence "900 bytes remaining".
    std::string error_has;
  } cases[] = {
      {"refused", {"POST", refused, {}, "a=1"}, 1s, "connect"},
      {"stall after headers", get(server.url("/stall")), 3s, "too slow"},
      {"drip past the overall deadline", get(server.url("/drip")), 3s, "timed out"},
      {"cut mid-body", get(server.url("/cut")), 1s, "900 bytes remaining"},
      {"announced body over the cap", get(server.url("/huge-announced")), 2s, "larger than"},
      {"chunked body over the cap", get(server.url("/huge-chunked")), 2s, "larger than"},
      {"redirect loop", get(server.url("/loop")), 1s, "redirects"},
      {"redirect to a file", get(server.url("/to-file")), 1s, "file"},
      {"not a web address", get("file:///etc/hostname"), 1s, "file"},
      {"malformed address", get("http://[::1"), 1s, "URL"},
      {"unsupported method", {"PUT", server.url("/cut"), {}, ""}, 1s, "unsupported method"},
  };
  // The stall limit lies below the overall one, so /stall fails first as too slow, while /drip
  // keeps moving and runs into the 1.5 s deadline.
  auto client = make_curl_http_client(
      {.connect_timeout_s = 2, .stall_timeout_s = 1, .total_timeout_s = 1.5, .max_body_bytes = 1 << 20, .on_result = {}});
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    int calls = 0;
    HttpResult last;
    const auto started = std::chrono::steady_clock::now();
    client->send(c.request, [&](HttpResult result) {
      ++calls;
      last = std::move(result);
    });
    ASSERT_TRUE(test::poll_until(*client, [&] { return calls > 0; }, c.within));
    EXPECT_LT(std::chrono::steady_clock::now() - started, c.within);
    // Keeps polling for a moment after the first callback, so that a second one would be counted.
    test::poll_for(*client, 20ms);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(client->in_flight(), 0u);
    EXPECT_FALSE(last.ok);
    EXPECT_EQ(last.status, 0);
    EXPECT_TRUE(last.body.empty());
    EXPECT_NE(last.error.find(c.error_has), std::string::npos) << last.error;
  }
}

}  // namespace
}  // namespace bv::platform
