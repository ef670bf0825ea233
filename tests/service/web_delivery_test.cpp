// How answers reach their callers: failures, error pages, overlapping requests, time-outs,
// requests sent from inside a callback, and requests whose caller goes away.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <optional>
#include <thread>

#include "engine/routine.h"
#include "http/http_test_support.h"
#include "session/session.h"
#include "web_fixture.h"

namespace bv {
namespace {

using test::WebScene;
using namespace std::chrono_literals;

TEST(WebDelivery, RefusedConnectionDeliversTheEmptyTextOnce) {
  // Nothing listens on the unused port, so the connection attempt fails without any server being
  // involved.
  WebScene scene("http://127.0.0.1:" + std::to_string(test::unused_port()) + "/");
  std::vector<std::string> answers;
  // Declared after the scene and the answers, so it is destroyed before them and no callback is
  // left holding a reference to a dead vector.
  Calls calls;
  calls.add(scene.web().Call_MainLevel(), [&](const std::string& text) { answers.push_back(text); });
  ASSERT_TRUE(scene.run_until([&] { return !answers.empty(); }));
  // Keeps frames running after the first delivery, because a second one would otherwise go
  // unnoticed.
  scene.run_for(50ms);
  EXPECT_EQ(answers, std::vector<std::string>{""});
}

struct ErrorPage {
  int status;
  std::string body;
};

class ErrorStatus : public testing::TestWithParam<ErrorPage> {};

TEST_P(ErrorStatus, DeliversTheBodyAsItIs) {
  test::LoopbackServer server;
  server.routes().Post("/api/login", [](const httplib::Request&, httplib::Response& response) {
    response.status = GetParam().status;
    response.set_content(GetParam().body, "text/html");
  });
  server.start();
  WebScene scene(server.url("/api/"));
  std::vector<std::string> answers;
  Calls calls;
  calls.add(scene.web().Call_Login(), [&](const std::string& text) { answers.push_back(text); });
  ASSERT_TRUE(scene.run_until([&] { return !answers.empty(); }));
  EXPECT_EQ(answers, std::vector<std::string>{GetParam().body});
}

// The second body ends in a newline, so trimming the text on its way to the caller would fail the
// comparison. The last argument turns the status into the test name, such as Status404.
INSTANTIATE_TEST_SUITE_P(Web, ErrorStatus,
                         testing::Values(ErrorPage{404, "<html><body><h1>404 Not Found</h1></body></html>"},
                                         ErrorPage{500, "<html><body>Internal Server Error</body></html>\n"}),
                         [](const auto& info) { return "Status" + std::to_string(info.param.status); });

TEST(WebDelivery, OverlappingRequestsEachGetTheirOwnAnswer) {
  test::LoopbackServer server;
  // Later requests are answered first, so completion order is the reverse of sending order.
  server.routes().Post("/api/sub_levels", [](const httplib::Request& request, httplib::Response& response) {
    const int level = std::stoi(request.get_param_value("main_level_id"));
    // Level 0 sleeps 50 ms and level 9 only 5 ms.
    std::this_thread::sleep_for(std::chrono::milliseconds(5 * (10 - level)));
    response.set_content("levels of " + std::to_string(level), "application/json");
  });
  server.start();
  WebScene scene(server.url("/api/"));

  // One list per request shows both a mixed-up answer and a repeated one, since each list must end
  // up holding exactly its own text.
  std::array<std::vector<std::string>, 10> answers;
  Calls calls;
  for (int level = 0; level < 10; ++level) {
    // The level is captured by value because the loop variable has moved on by the time the answer
    // arrives.
    calls.add(scene.web().Call_SubLevel(level), [&answers, level](const std::string& text) { answers[level].push_back(text); });
  }
  ASSERT_TRUE(scene.run_until([&] {
    return std::all_of(answers.begin(), answers.end(), [](const auto& a) { return !a.empty(); });
  }));
  scene.run_for(30ms);
  for (int level = 0; level < 10; ++level) {
    EXPECT_EQ(answers[level], std::vector<std::string>{"levels of " + std::to_string(level)}) << "request " << level;
  }
}

TEST(WebDelivery, StalledTransferEndsAsTheEmptyText) {
  test::LoopbackServer server;
  server.routes().Post("/api/daily_timer", [&server](const httplib::Request&, httplib::Response& response) {
    // Promises 100 bytes and delivers none, so the client is left with an answer that has begun
    // but makes no progress, which is a different case from a refused connection.
    response.set_content_provider(100, "application/json", [&server](size_t, size_t, httplib::DataSink&) {
      server.hold(10s);  // the headers are out, the body never comes
      return false;
    });
  });
  server.start();
  platform::HttpSettings http;
  // Set before the scene is built, because the fixture creates its client from these settings in
  // its constructor.
  http.stall_timeout_s = 1;
  WebScene scene(server.url("/api/"), http);
  std::vector<std::string> answers;
  Calls calls;
  calls.add(scene.web().Call_DailyTimer(), [&](const std::string& text) { answers.push_back(text); });
  // The client averages speed over a few seconds, so the request's own upload keeps a POST
  // above the 1 byte/s floor for about 6 s before the 1 s stall counts.
  ASSERT_TRUE(scene.run_until([&] { return !answers.empty(); }, 12000ms));
  scene.run_for(20ms);
  EXPECT_EQ(answers, std::vector<std::string>{""});
}

TEST(WebDelivery, CallbackThatSendsARequestGetsThatRequestsAnswer) {
  test::LoopbackServer server;
  server.routes().Post("/api/daily_timer", [](const httplib::Request&, httplib::Response& response) {
    response.set_content(R"({"diff":10})", "application/json");
  });
  server.routes().Post("/api/check_daily_reward", [](const httplib::Request&, httplib::Response& response) {
    response.set_content(R"({"success":1})", "application/json");
  });
  server.start();
  WebScene scene(server.url("/api/"));

  std::vector<std::string> first;
  std::vector<std::string> second;
  Calls calls;
  calls.add(scene.web().Call_DailyTimer(), [&](const std::string& text) {
    first.push_back(text);
    // Adds to the same Calls object while it is delivering the outer answer, so that object has to
    // cope with growing during a callback. Each answer goes to its own list, which shows whether
    // the inner request was handed the outer text.
    calls.add(scene.web().Call_CheckDailyReward(), [&](const std::string& inner) { second.push_back(inner); });
  });
  // Waiting for the second answer is enough, as its request is only sent once the first has been
  // delivered.
  ASSERT_TRUE(scene.run_until([&] { return !second.empty(); }));
  scene.run_for(30ms);
  EXPECT_EQ(first, std::vector<std::string>{R"({"diff":10})"});
  EXPECT_EQ(second, std::vector<std::string>{R"({"success":1})"});
}

TEST(WebDelivery, RequestWithoutCallbackIsSentAndItsAnswerDropped) {
  test::LoopbackServer server;
  // Atomic because the handler counts on a server thread while the test reads it on its own.
  std::atomic<int> arrived = 0;
  server.routes().Post("/api/coin_update", [&](const httplib::Request&, httplib::Response& response) {
    ++arrived;
    response.set_content(R"({"sucess":1})", "application/json");
  });
  server.start();
  WebScene scene(server.url("/api/"));
  Calls calls;
  calls.add(scene.web().Call_CoinUpdate(100, protocol::UpdateCategory::PLUS), {});
  // Both conditions are needed: the count rises as soon as the handler starts, when the answer is
  // still on its way to the client.
  ASSERT_TRUE(scene.run_until([&] { return arrived == 1 && scene.client().in_flight() == 0; }));
  EXPECT_EQ(calls.in_flight(), 0u);
}

// A slow answer, for requests whose caller goes away before it comes.
struct SlowService {
  test::LoopbackServer server;
  std::atomic<int> arrived = 0;
  // The handler captures this, so the object must stay where it was constructed for as long as the
  // server runs.
  SlowService() {
    server.routes().Post("/api/main_levels", [this](const httplib::Request&, httplib::Response& response) {
      ++arrived;
      server.hold(200ms);
      response.set_content("{}", "application/json");
    });
    server.start();
  }
};

TEST(WebDelivery, AnOwnerThatGoesAwayCancelsItsRequests) {
  SlowService service;
  WebScene scene(service.server.url("/api/"));
  int answers = 0;
  auto owner = std::make_unique<Calls>();
  owner->add(scene.web().Call_MainLevel(), [&](const std::string&) { ++answers; });
  {
    // Sent beside the owner's request, which makes two transfers. Leaving the block destroys this
    // Call, and the count falls to 1 without a frame having run.
    Call dropped = scene.web().Call_MainLevel();
    ASSERT_EQ(scene.client().in_flight(), 2u);
  }
  EXPECT_EQ(scene.client().in_flight(), 1u) << "a dropped Call cancels its transfer";
  owner.reset();
  EXPECT_EQ(scene.client().in_flight(), 0u);
  // Longer than the 200 ms the server holds its answer, so a request that had not been cancelled
  // would have delivered by now.
  scene.run_for(300ms);
  EXPECT_EQ(answers, 0);
}

// Suspends until the answer comes and then stores it. Both parameters are references kept by the
// suspended routine, so the Web object and the optional must live at least as long as it does.
engine::Routine await_main_levels(Web& web, std::optional<std::string>& out) { out = co_await web.Call_MainLevel(); }

// A screen whose routine awaits the slow answer.
struct AwaitingScreen {
  SlowService service;
  // Initialized from the server's address, so the service has to be declared before it.
  WebScene scene{service.server.url("/api/")};
  std::shared_ptr<engine::Node> screen = engine::Node::make("screen");
  std::optional<std::string> answer;
  AwaitingScreen() {
    scene.scene().root().add(screen);
    // Runs the routine up to its co_await at once: the hiding test finds one request in flight
    // before any frame has run.
    screen->start(await_main_levels(scene.web(), answer));
  }
};

TEST(WebDelivery, ARoutineAwaitsItsAnswerWithoutAskingForFrames) {
  AwaitingScreen f;
  // A single frame gives the scene the chance to notice the waiting routine; the 200 ms answer is
  // normally still outstanding when animating() is checked.
  f.scene.scene().frame(1.0 / 60.0);
  EXPECT_FALSE(f.scene.scene().animating()) << "the waiting routine keeps no frames coming";
  ASSERT_TRUE(f.scene.run_until([&] { return f.answer.has_value(); }));
  EXPECT_EQ(*f.answer, "{}");
}

TEST(WebDelivery, HidingTheAwaitingRoutinesNodeCancelsItsRequest) {
  AwaitingScreen f;
  ASSERT_EQ(f.scene.client().in_flight(), 1u);
  // Hiding the node ends the routine, which takes its pending request with it straight away, with
  // no frame in between.
  f.screen->hide();
  EXPECT_EQ(f.scene.client().in_flight(), 0u);
  f.scene.web_node().hide();
  Calls calls;
  // Reuses the optional that the cancelled routine would have filled; it is still empty, so a
  // value here can come only from this new request.
  calls.add(f.scene.web().Call_MainLevel(), [&](const std::string& text) { f.answer = text; });
  ASSERT_TRUE(f.scene.run_until([&] { return f.answer.has_value(); }, 2000ms)) << "a hidden Web node still sends";
  EXPECT_EQ(*f.answer, "{}");
}

TEST(WebDelivery, WithoutAnHttpClientTheAnswerIsTheEmptyText) {
  engine::Log log;
  // Built by hand instead of with WebScene, which always registers a client. The scene here has no
  // services at all, so settings and device id are absent as well.
  engine::Scene scene(log, [](std::string_view) { return engine::Texture{}; });
  auto node = engine::Node::make("Web");
  auto& web = static_cast<Web&>(node->add_controller(std::make_unique<Web>()));
  scene.root().add(node);
  std::vector<std::string> answers;
  Calls calls;
  calls.add(web.Call_DailyCheckIn(), [&](const std::string& text) { answers.push_back(text); });
  EXPECT_TRUE(answers.empty()) << "never delivered inside the call";
  // The empty text must come exactly once within these two frames; before them the list has to be
  // empty, so a caller can finish its setup before its callback runs.
  scene.frame(1.0 / 60.0);
  scene.frame(1.0 / 60.0);
  EXPECT_EQ(answers, std::vector<std::string>{""});
}

TEST(WebInstance, FirstCreatedWinsAndLeavesWhenDestroyed) {
  // Port 1 is never contacted, as this test sends no request and needs an address only to build
  // the scene.
  WebScene scene("http://127.0.0.1:1/");
  Web* first = &scene.web();
  EXPECT_EQ(Web::Instance(scene.scene()), first);
  {
    auto second = engine::Node::make("second");
    second->add_controller(std::make_unique<Web>());
    scene.scene().root().add(second);
    EXPECT_EQ(Web::Instance(scene.scene()), first);
    second->destroy();
    // The frame after destroy() gives the scene the chance to remove the node. The second
    // manager's departure must not clear the instance, which belongs to the first.
    scene.scene().frame(1.0 / 60.0);
  }
  EXPECT_EQ(Web::Instance(scene.scene()), first);
  scene.web_node().destroy();
  scene.scene().frame(1.0 / 60.0);
  // The second Web is gone by now, so no other one is left to take the first one's place.
  EXPECT_EQ(Web::Instance(scene.scene()), nullptr);
  WebScene other("http://127.0.0.1:1/");
  EXPECT_EQ(Web::Instance(other.scene()), &other.web()) << "each scene has its own";
}

TEST(WebInstance, QuestionHolderStartsAbsent) {
  WebScene scene("http://127.0.0.1:1/");
  EXPECT_FALSE(Web::GetQuestion(scene.scene()).has_value());
}

}  // namespace
}  // namespace bv
