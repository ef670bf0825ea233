/*
 * Checks that a client stores the cookie an answer sets and sends it with its later requests,
 * while another client in the same process does not. /whoami returns the Cookie header it
 * received, so each body shows exactly what was sent. The login has to come first, since it fills
 * the client's cookie store.
 */
#include <gtest/gtest.h>

#include "http/http_test_support.h"
#include "http/loopback_server.h"
#include "platform/http/curl_http_client.h"

namespace bv::platform {
namespace {

using test::fetch;

TEST(HttpCookies, OneAnswerSetsThemTheNextRequestsOfTheSameClientSendThem) {
  test::LoopbackServer server;
  server.routes().Post("/login", [](const httplib::Request&, httplib::Response& r) {
    r.set_header("Set-Cookie", "session=abc123; Path=/; HttpOnly");
    r.set_content("{}", "application/json");
  });
  server.routes().Post("/whoami", [](const httplib::Request& q, httplib::Response& r) {
    r.set_content(q.get_header_value("Cookie"), "text/plain");
  });
  server.start();
  const HttpRequest login{"POST", server.url("/login"), {}, ""};
  const HttpRequest whoami{"POST", server.url("/whoami"), {}, ""};
  auto client = make_curl_http_client({});
  auto other_client = make_curl_http_client({});

  ASSERT_TRUE(fetch(*client, login).has_value());
  const auto again = fetch(*client, whoami);
  const auto twice = fetch(*client, whoami);
  const auto stranger = fetch(*other_client, whoami);

  ASSERT_TRUE(again && twice && stranger);
  // Only the name and value go back; Path and HttpOnly are instructions to the client.
  EXPECT_EQ(again->body, "session=abc123");
  EXPECT_EQ(twice->body, "session=abc123");
  EXPECT_EQ(stranger->body, "") << "cookies belong to the client that got them";
}

}  // namespace
}  // namespace bv::platform
