// What operators see: the health check, the metrics page and the access log.
#include <gtest/gtest.h>

#include <regex>

#include "server/service_harness.h"

namespace bv::test {
namespace {

using protocol::Endpoint;

std::string get(Player& player, const std::string& path, int* status = nullptr) {
  auto result = player.http().Get(path.c_str());
  if (!result) throw std::runtime_error("no answer for " + path);
  if (status) *status = result->status;
  return result->body;
}

// The value of one sample line of the metrics page ("name{labels} value"); -1 when missing.
double sample(const std::string& page, const std::string& name_and_labels) {
  const auto at = page.find("\n" + name_and_labels + " ");
  if (at == std::string::npos) return -1;
  return std::stod(page.substr(at + name_and_labels.size() + 2));
}

class Operations : public ::testing::Test {
 protected:
  void SetUp() override { harness.start(); }
  TempDir dir;
  ServiceHarness harness{dir.path()};
};

TEST_F(Operations, TheHealthCheckSaysReadyWhileTheStorageAnswers) {
  Player player(*harness.service);
  int status = 0;
  const std::string body = get(player, "/healthz", &status);
  EXPECT_EQ(status, 200);
  EXPECT_EQ(nlohmann::json::parse(body).at("status"), "ready");
}

// Requests are counted by endpoint and status, with a latency histogram each; a path the
// service does not know counts as "other", so no text of a request gets into the page.
TEST_F(Operations, TheMetricsPageCountsRequestsByEndpointAndStatus) {
  Player player(*harness.service);
  player.login("dev-M");
  const std::int32_t id = player.login("dev-M");
  ASSERT_EQ(player.post_raw("/api/login", "signup_time=x").status, 400);
  const std::vector<std::pair<std::string, std::string>> buy{
      {"user_id", std::to_string(id)}, {"coin", "10"}, {"type", "2"}, {"purchase_id", "metrics-buy"}};
  ASSERT_EQ(player.post(Endpoint::CoinUpdate, buy).body.at("sucess"), 1);
  ASSERT_TRUE(player.post(Endpoint::CoinUpdate, buy).body.at("repeat").get<bool>());
  int status = 0;
  get(player, "/no\"such\nplace", &status);
  EXPECT_EQ(status, 404);
  const std::string page = get(player, "/metrics", &status);
  ASSERT_EQ(status, 200);
  EXPECT_EQ(sample(page, R"(brainvale_http_requests_total{endpoint="login",status="200"})"), 2) << page;
  EXPECT_EQ(sample(page, R"(brainvale_http_requests_total{endpoint="login",status="400"})"), 1);
  EXPECT_EQ(sample(page, R"(brainvale_http_requests_total{endpoint="other",status="404"})"), 1);
  EXPECT_EQ(page.find("such"), std::string::npos) << "a request's path reached the page";
  EXPECT_EQ(sample(page, R"(brainvale_repeated_operations_total{endpoint="coin_update"})"), 1) << "a repeat answered from the ledger";
  EXPECT_EQ(sample(page, R"(brainvale_http_request_duration_seconds_count{endpoint="login"})"), 3);
  EXPECT_EQ(sample(page, R"(brainvale_http_request_duration_seconds_bucket{endpoint="login",le="+Inf"})"), 3);
  EXPECT_GE(sample(page, R"(brainvale_http_request_duration_seconds_bucket{endpoint="login",le="5"})"),
            sample(page, R"(brainvale_http_request_duration_seconds_bucket{endpoint="login",le="0.001"})"));
  EXPECT_GE(sample(page, "brainvale_http_open_connections"), 1);
  EXPECT_EQ(sample(page, "brainvale_workers"), 8);
  EXPECT_GE(sample(page, "brainvale_store_commits_total"), 1);
  EXPECT_EQ(sample(page, "brainvale_draining"), 0);
  // Every sample line is "name{labels} number" or "name number".
  const std::regex line(R"(([a-z_]+(\{[a-z_]+="[^"\n]*"(,[a-z_]+="[^"\n]*")*\})? [0-9.e+-]+|# (HELP|TYPE) .*))");
  std::size_t start = 0;
  for (std::size_t end = page.find('\n'); end != std::string::npos; start = end + 1, end = page.find('\n', start)) {
    EXPECT_TRUE(std::regex_match(page.substr(start, end - start), line)) << page.substr(start, end - start);
  }
}

// One line per request with the method, the endpoint, the status and the time; never the
// device, the session or the form.
TEST_F(Operations, TheAccessLogHasALinePerRequestWithoutDevicesOrSessions) {
  Player player(*harness.service);
  player.login("dev-secret-7");
  player.call(Endpoint::DailyTimer);
  get(player, "/pictures/../secret");
  const std::string token = player.cookie.substr(player.cookie.find('=') + 1);
  std::vector<std::string> access;
  for (const std::string& line : harness.log->lines()) {
    EXPECT_EQ(line.find("dev-secret-7"), std::string::npos) << line;
    EXPECT_EQ(line.find(token), std::string::npos) << line;
    if (line.starts_with("Service access : ")) access.push_back(line);
  }
  ASSERT_EQ(access.size(), 3u);
  const std::regex shape(R"(Service access : (GET|POST) ([a-z_]+) ([0-9]{3}) [0-9]+\.[0-9]{3} ms)");
  std::smatch m;
  ASSERT_TRUE(std::regex_match(access[0], m, shape)) << access[0];
  EXPECT_EQ(m[1], "POST");
  EXPECT_EQ(m[2], "login");
  EXPECT_EQ(m[3], "200");
  ASSERT_TRUE(std::regex_match(access[1], m, shape)) << access[1];
  EXPECT_EQ(m[2], "daily_timer");
  ASSERT_TRUE(std::regex_match(access[2], m, shape)) << access[2];
  EXPECT_EQ(m[2], "pictures");
  EXPECT_EQ(m[3], "404");
}

}  // namespace
}  // namespace bv::test
