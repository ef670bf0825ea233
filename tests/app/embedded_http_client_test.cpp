// The service embedded in the game's process, asked through the HTTP client the game uses: the
// answers the HTTP server would give, the session cookie kept between requests, requests that
// wait while the service starts, and every other address left to the outside client.
#include "app/embedded_http_client.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <optional>

#include "platform/http/form.h"
#include "service/protocol/endpoints.h"

namespace bv::app {
namespace {

namespace fs = std::filesystem;
using platform::HttpRequest;
using platform::HttpResult;

// Tests append endpoint paths straight to this, so it must keep its closing slash.
constexpr const char* kApi = "https://example.test/play/api/";

// Stands for the browser's transfers: keeps what it was sent, answers when told.
class OutsideClient final : public platform::HttpClient {
 public:
  // Only stores the request; its handler runs after answer_all and a poll. The id is raised before
  // use, so the first request gets 101.
  RequestId send(HttpRequest request, std::function<void(HttpResult)> on_done) override {
    sent.push_back({++last, std::move(request), std::move(on_done)});
    return last;
  }
  // Drops only requests not yet answered: once answer_all has queued an answer, cancelling no
  // longer stops it.
  void cancel(RequestId id) override { std::erase_if(sent, [id](const Sent& s) { return s.id == id; }); }
  // The queue is moved out before any handler runs, so an answer queued from inside a handler
  // waits for the next poll and cannot disturb this loop.
  std::size_t poll() override {
    auto ready = std::move(answered);
    answered.clear();
    for (auto& f : ready) f();
    return ready.size();
  }
  std::size_t in_flight() const override { return sent.size(); }
  // Queues the answers without delivering them. Each closure holds its own copy of the handler, so
  // the list of sent requests can be cleared at once.
  void answer_all(int status) {
    for (auto& s : sent) answered.push_back([on_done = s.on_done, status] { on_done({true, status, "picture", {}}); });
    sent.clear();
  }

  struct Sent {
    RequestId id;
    HttpRequest request;
    std::function<void(HttpResult)> on_done;
  };
  std::vector<Sent> sent;
  std::vector<std::function<void()>> answered;
  RequestId last = 100;
};

class EmbeddedClient : public ::testing::Test {
 protected:
  void SetUp() override {
    // The folder carries the test's name, so tests of this fixture do not share data, and whatever
    // an earlier run left there is removed first.
    data_ = fs::temp_directory_path() / ("bv-embedded-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    fs::remove_all(data_);
    outside_ = std::make_shared<OutsideClient>();
    service_ = std::make_shared<EmbeddedService>();
    client_ = std::make_unique<EmbeddedHttpClient>(kApi, service_, outside_);
  }
  void TearDown() override {
    // The client goes before the service, and both before the folder, so the fixture has let go of
    // the service when its data is deleted.
    client_.reset();
    service_.reset();
    fs::remove_all(data_);
  }

  // Not part of SetUp, because some tests need the time before the service is there. take(true)
  // throws when the start failed, so a test stops here with the reason instead of at a later
  // request.
  void start_service() {
    server::ServiceSettings settings;
    settings.content_dir = fs::path(BV_SOURCE_ROOT) / "content";
    settings.data_dir = data_;
    service_->start(settings, "https://example.test/play/", false, {}, {});
    service_->take(true);
  }

  HttpRequest post(protocol::Endpoint endpoint, const platform::FormFields& fields) {
    return platform::form_post(kApi + std::string(protocol::endpoint_info(endpoint).default_path), fields);
  }

  // Sends and polls until the answer is handed out.
  HttpResult ask(HttpRequest request) {
    std::optional<HttpResult> got;
    client_->send(std::move(request), [&got](HttpResult r) { got = std::move(r); });
    // The limit is a number of polls, not a time. If no answer comes, the expectation fails and an
    // empty result is returned, so the caller's own checks still run.
    for (int i = 0; i < 100 && !got; ++i) client_->poll();
    EXPECT_TRUE(got);
    return got.value_or(HttpResult{});
  }

  fs::path data_;
  std::shared_ptr<OutsideClient> outside_;
  std::shared_ptr<EmbeddedService> service_;
  std::unique_ptr<EmbeddedHttpClient> client_;
};

TEST_F(EmbeddedClient, AnswersAsTheServiceAndKeepsItsSession) {
  start_service();
  const HttpResult login = ask(post(protocol::Endpoint::Login, {{"device_id", "dev-A"}, {"signup_time", "3/10/2026 12:00:00 PM"}}));
  ASSERT_TRUE(login.ok);
  EXPECT_EQ(login.status, 200);
  const auto user = nlohmann::json::parse(login.body).at("user");
  const std::string id = std::to_string(user.at("user_id").get<int>());
  EXPECT_EQ(user.at("user_coin"), 100);

  // The user's daily reward needs the session the login set.
  const HttpResult daily = ask(post(protocol::Endpoint::CheckDailyReward, {{"user_id", id}}));
  EXPECT_EQ(daily.status, 200);
  // The default of 0 makes an answer without the field fail; the refusal below defaults to 1 for
  // the same reason.
  EXPECT_EQ(nlohmann::json::parse(daily.body).value("success", 0), 1) << daily.body;

  // Without it (another client, no cookie) the same request is refused.
  EmbeddedHttpClient stranger(kApi, service_, outside_);
  std::optional<HttpResult> refused;
  stranger.send(post(protocol::Endpoint::CheckDailyReward, {{"user_id", id}}),
                [&refused](HttpResult r) { refused = std::move(r); });
  stranger.poll();
  ASSERT_TRUE(refused);
  EXPECT_EQ(nlohmann::json::parse(refused->body).value("success", 1), 0) << refused->body;
}

TEST_F(EmbeddedClient, PathsAndQueriesAreReadAsTheServerReadsThem) {
  start_service();
  // The query must not become part of the endpoint's name, or this would be an unknown path.
  const HttpResult manifest = ask({"GET", std::string(kApi) + "resources?fresh=1", {}, {}});
  EXPECT_EQ(manifest.status, 200);
  EXPECT_TRUE(nlohmann::json::parse(manifest.body).contains("mainCategory"));
  // %72 is the letter r, so the path decodes to "resources" and must reach the same endpoint.
  const HttpResult escaped = ask({"GET", std::string(kApi) + "%72esources", {}, {}});
  EXPECT_EQ(escaped.status, 200);
  // ok tells that an answer came, not that the login succeeded: a login without fields is still
  // answered.
  const HttpResult missing = ask(post(protocol::Endpoint::Login, {}));
  EXPECT_TRUE(missing.ok);
  // An unknown path below the API address gets its 404 from the service; the outside client would
  // leave it unanswered here.
  const HttpResult unknown = ask({"POST", std::string(kApi) + "no/such/endpoint", {}, {}});
  EXPECT_EQ(unknown.status, 404);
}

TEST_F(EmbeddedClient, RequestsWaitForTheServiceInTheirOrder) {
  std::vector<int> order;
  client_->send({"GET", std::string(kApi) + "resources", {}, {}}, [&order](HttpResult r) { order.push_back(r.status); });
  // Would add -1 to the order if it were ever answered, so the exact comparison below also proves
  // the cancelling.
  const auto cancelled = client_->send({"GET", std::string(kApi) + "resources", {}, {}}, [&order](HttpResult) { order.push_back(-1); });
  client_->send(post(protocol::Endpoint::MainLevel, {}), [&order, this](HttpResult r) {
    order.push_back(r.status);
    // Sent from inside an answer: answered at a later poll.
    client_->send({"GET", std::string(kApi) + "resources", {}, {}}, [&order](HttpResult s) { order.push_back(s.status + 1); });
  });
  client_->cancel(cancelled);
  EXPECT_EQ(client_->in_flight(), 2u);
  EXPECT_EQ(client_->poll(), 0u);  // no service yet
  start_service();
  // Both waiting requests are answered in this one poll. The one sent from inside the second
  // answer is not counted until the next.
  EXPECT_EQ(client_->poll(), 2u);
  EXPECT_EQ(order, (std::vector<int>{200, 200}));
  EXPECT_EQ(client_->poll(), 1u);
  // 201 is the nested request's 200 plus one, a mark that tells it from the other two.
  EXPECT_EQ(order, (std::vector<int>{200, 200, 201}));
}

TEST_F(EmbeddedClient, OtherAddressesGoToTheOutsideClient) {
  start_service();
  std::optional<HttpResult> picture;
  // Same host, but beside the API's path and not below it, so the host alone does not decide where
  // a request goes.
  client_->send({"GET", "https://example.test/play/pictures/emoji/guitar.png", {}, {}},
                [&picture](HttpResult r) { picture = std::move(r); });
  const auto dropped = client_->send({"GET", "https://elsewhere.test/a.png", {}, {}}, [](HttpResult) { FAIL(); });
  ASSERT_EQ(outside_->sent.size(), 2u);
  EXPECT_EQ(outside_->sent[0].request.url, "https://example.test/play/pictures/emoji/guitar.png");
  // The cancel has to reach the outside client as well; otherwise answer_all would answer this
  // request too and its handler would fail the test.
  client_->cancel(dropped);
  EXPECT_EQ(outside_->sent.size(), 1u);
  outside_->answer_all(200);
  // Polling this client must poll the outside one too, since nothing else here does.
  client_->poll();
  ASSERT_TRUE(picture);
  EXPECT_EQ(picture->body, "picture");
  EXPECT_EQ(client_->in_flight(), 0u);

  // The outside client is shared: an answer it hands out after this client went still reaches
  // its caller, and touches nothing of the client.
  picture.reset();
  client_->send({"GET", "https://example.test/play/pictures/late.png", {}, {}}, [&picture](HttpResult r) { picture = std::move(r); });
  client_.reset();
  // With the client gone, the outside client is answered and polled directly, as another owner of
  // it would do.
  outside_->answer_all(200);
  outside_->poll();
  ASSERT_TRUE(picture);
  EXPECT_EQ(picture->status, 200);
}

TEST_F(EmbeddedClient, AServiceThatCannotStartSaysWhyOnce) {
  server::ServiceSettings settings;
  // SetUp removed the data folder, so this path does not exist and the start must fail.
  settings.content_dir = data_ / "no-such-pack";
  settings.data_dir = data_;
  service_->start(settings, "https://example.test/play/", false, {}, {});
  // The first take throws the reason; the second must stay quiet, and the service must still not
  // be ready.
  EXPECT_THROW(service_->take(true), std::runtime_error);
  EXPECT_NO_THROW(service_->take(false));
  EXPECT_EQ(service_->ready(), nullptr);
}

}  // namespace
}  // namespace bv::app
