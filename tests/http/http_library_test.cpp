// libcurl is loaded on the client's thread at the first request; without it
// every request fails as a transfer that got no answer.
#include <gtest/gtest.h>

#include <dlfcn.h>

#include <string>
#include <vector>

#include "http/http_test_support.h"
#include "platform/http/curl_http_client.h"

namespace bv::platform {
namespace {

using namespace std::chrono_literals;

// Needs no server: nothing listens on the port, so with libcurl at hand the request fails quickly
// as refused. The tests then tell a refusal from a missing library by the error text.
HttpRequest refused_get() {
  return {.method = "GET",
          .url = "http://127.0.0.1:" + std::to_string(test::unused_port()) + "/",
          .headers = {},
          .body = {}};
}

// RTLD_NOLOAD only asks whether the library is already loaded and never loads it. A handle that
// comes back holds a reference, which dlclose returns so that the question itself does not keep
// libcurl in the process.
bool curl_in_process() {
  void* handle = dlopen("libcurl.so.4", RTLD_NOW | RTLD_NOLOAD);
  if (handle != nullptr) dlclose(handle);
  return handle != nullptr;
}

TEST(HttpLibrary, MakingAndPollingAClientLeavesLibcurlUnloadedUntilTheFirstRequest) {
  // Loading is a state of the whole process, so this can only be judged before any other test has
  // sent a request.
  if (curl_in_process()) GTEST_SKIP() << "an earlier test in this process loaded libcurl";
  auto client = make_curl_http_client({});
  test::poll_for(*client, 50ms);
  EXPECT_FALSE(curl_in_process()) << "loaded before any request";

  const auto answer = test::fetch(*client, refused_get());

  ASSERT_TRUE(answer.has_value());
  EXPECT_TRUE(curl_in_process());
  EXPECT_FALSE(answer->ok);
  // The request must have failed at the connection, not for want of the library.
  EXPECT_EQ(answer->error.find("libcurl could not be loaded"), std::string::npos) << answer->error;
}

struct Unavailable {
  const char* label;
  const char* library;
  const char* reason;  // part of the loader's own text
};

class HttpWithoutLibcurl : public testing::TestWithParam<Unavailable> {};

// Sends two requests before the failure is known and a third after it. All three must be answered
// in the same way, from a poll.
TEST_P(HttpWithoutLibcurl, EveryRequestFailsWithTheLoadersReason) {
  auto client = make_curl_http_client({}, GetParam().library);
  std::vector<HttpResult> results;
  const auto keep = [&results](HttpResult r) { results.push_back(std::move(r)); };
  client->send(refused_get(), keep);
  client->send(refused_get(), keep);
  ASSERT_TRUE(test::poll_until(*client, [&] { return results.size() == 2; }));
  client->send(refused_get(), keep);  // sent once the failure is known
  // Even with the outcome already known, send must not call back itself; a caller may still be in
  // the middle of its own work there.
  EXPECT_EQ(results.size(), 2u) << "answered inside send";
  ASSERT_TRUE(test::poll_until(*client, [&] { return results.size() == 3; }));

  for (const auto& r : results) {
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.status, 0);
    EXPECT_TRUE(r.body.empty());
    EXPECT_NE(r.error.find("libcurl could not be loaded: "), std::string::npos) << r.error;
    // The loader's own text has to be passed on, so that a user can see which file or symbol was
    // absent.
    EXPECT_NE(r.error.find(GetParam().reason), std::string::npos) << r.error;
  }
  EXPECT_EQ(client->in_flight(), 0u);

  // The process's own libcurl is untouched by this client's failure.
  auto working = make_curl_http_client({});
  const auto answer = test::fetch(*working, refused_get());
  ASSERT_TRUE(answer.has_value());
  EXPECT_EQ(answer->error.find("libcurl could not be loaded"), std::string::npos) << answer->error;
}

// The two rows fail at different steps: the first library cannot be opened at all, while libc
// opens but has no curl_global_init, so the failure comes when the symbol is looked up.
INSTANTIATE_TEST_SUITE_P(
    Cases, HttpWithoutLibcurl,
    testing::Values(Unavailable{"missing_file", "libbrainvale-absent-curl.so.4",
                                "libbrainvale-absent-curl.so.4"},
                    Unavailable{"missing_symbol", "libc.so.6", "curl_global_init"}),
    [](const testing::TestParamInfo<Unavailable>& info) { return std::string(info.param.label); });

}  // namespace
}  // namespace bv::platform
