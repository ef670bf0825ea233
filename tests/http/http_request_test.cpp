// What the server receives: method, body bytes and headers as sent.
#include <gtest/gtest.h>

#include <mutex>

#include "http/http_test_support.h"
#include "http/loopback_server.h"
#include "platform/http/curl_http_client.h"
#include "platform/http/form.h"

namespace bv::platform {
namespace {

using test::fetch;
using test::LoopbackServer;

// One request as the server got it, copied out because httplib's own request object lasts only as
// long as the handler's call.
struct Seen {
  std::string method;
  std::string body;
  httplib::Headers headers;
};

// Records every request it is sent and answers each with `answer`.
class RecordingServer {
 public:
  explicit RecordingServer(std::string answer = "seen") {
    // Runs on the server's worker threads while the test reads through seen(), so each push takes
    // the lock. `answer` is captured by value because the constructor's parameter is gone when the
    // first request comes.
    const auto record = [this, answer](const httplib::Request& request,
                                       httplib::Response& response) {
      const std::lock_guard lock(mutex_);
      seen_.push_back({request.method, request.body, request.headers});
      response.set_content(answer, "application/octet-stream");
    };
    server_.routes().Post("/record", record);
    server_.routes().Get("/record", record);
    server_.start();
  }

  std::string url() const { return server_.url("/record"); }

  // Hands back a copy made under the lock, so a test can look through it while handlers go on
  // recording.
  std::vector<Seen> seen() {
    const std::lock_guard lock(mutex_);
    return seen_;
  }

 private:
  std::mutex mutex_;
  std::vector<Seen> seen_;
  // Must stay the last member: members are destroyed in reverse order, so the server's thread is
  // joined while the mutex and the list its handlers use still exist.
  LoopbackServer server_;
};

// Gives a marker instead of failing, so that one EXPECT_EQ covers the value, a missing header and
// a doubled one. The count comes first because the container may hold a name several times and
// find() would show just one of them.
std::string header(const Seen& seen, const std::string& name) {
  if (seen.headers.count(name) > 1) return "<repeated>";
  const auto found = seen.headers.find(name);
  return found == seen.headers.end() ? "<absent>" : found->second;
}

struct FormPostCase {
  const char* what;
  FormFields fields;
  std::string body;
};

class FormPostArrives : public testing::TestWithParam<FormPostCase> {};

TEST_P(FormPostArrives, ByteForByteWithItsHeaders) {
  RecordingServer server;
  auto client = make_curl_http_client({});
  HttpRequest request = form_post(server.url(), GetParam().fields);
  request.headers.emplace_back("Content-Language", "en");

  const auto answer = fetch(*client, request);

  ASSERT_TRUE(answer && answer->ok) << (answer ? answer->error : "no answer");
  EXPECT_EQ(answer->body, "seen");
  const auto seen = server.seen();
  // Stops the test here if nothing was recorded, since seen[0] is read below; a request sent twice
  // fails too.
  ASSERT_EQ(seen.size(), 1u);
  EXPECT_EQ(seen[0].method, "POST");
  EXPECT_EQ(seen[0].body, GetParam().body);
  EXPECT_EQ(header(seen[0], "Content-Length"), std::to_string(GetParam().body.size()));
  EXPECT_EQ(header(seen[0], "Content-Type"), "application/x-www-form-urlencoded");
  EXPECT_EQ(header(seen[0], "Content-Language"), "en");
  // libcurl can add "Expect: 100-continue" to a larger POST by itself and then hold the body back
  // for an interim reply. The Long case, 4 + 3000 bytes, is there to provoke it.
  EXPECT_EQ(header(seen[0], "Expect"), "<absent>");
}

const std::string long_value(3000, 'x');  // past curl's 100-continue threshold

// In Fields, the two UTF-8 bytes of é are escaped one by one, and the & and = inside a value
// become %26 and %3D so that they cannot split the field. Empty still expects a Content-Length of
// 0.
INSTANTIATE_TEST_SUITE_P(
    Forms, FormPostArrives,
    testing::Values(
        FormPostCase{"Fields", {{"user_id", "42"}, {"name", "\xC3\xA9"}, {"q", "a b&c=d"}},
                     "user_id=42&name=%C3%A9&q=a+b%26c%3Dd"},
        FormPostCase{"Empty", {}, ""},
        FormPostCase{"Long", {{"pad", long_value}}, "pad=" + long_value}),
    [](const auto& info) { return std::string(info.param.what); });

TEST(HttpGet, SendsItsHeadersAndBringsBackBytesExactly) {
  std::string all_bytes;
  // Byte 0 comes first, so a client that took the body for a C string would bring back nothing.
  for (int b = 0; b < 256; ++b) all_bytes += static_cast<char>(b);
  RecordingServer server(all_bytes);
  auto client = make_curl_http_client({});

  const auto answer = fetch(*client, {.method = "GET",
                                      .url = server.url(),
                                      .headers = {{"Content-Language", "en"}},
                                      .body = {}});

  ASSERT_TRUE(answer && answer->ok) << (answer ? answer->error : "no answer");
  EXPECT_EQ(answer->status, 200);
  EXPECT_EQ(answer->body, all_bytes);
  const auto seen = server.seen();
  ASSERT_EQ(seen.size(), 1u);
  EXPECT_EQ(seen[0].method, "GET");
  EXPECT_EQ(header(seen[0], "Content-Language"), "en");
}

}  // namespace
}  // namespace bv::platform
