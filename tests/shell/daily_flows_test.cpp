// The daily-reward flows against a service on loopback, and the VIP countdown on the virtual clock.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "http/loopback_server.h"
#include "platform/http/curl_http_client.h"
#include "platform/settings/settings.h"
#include "service/web.h"
#include "shell/daily_rewards.h"
#include "shell_fixture.h"

namespace bv::test {
namespace {

using namespace std::chrono_literals;

// The server outlives the scene, whose HTTP client still holds a kept-alive connection to it.
struct ServerFirst {
  LoopbackServer server;
};

// Bases are built left to right and destroyed in reverse, so the server outlives the scene only
// while ServerFirst is listed first.
struct DailyFixture : ServerFirst, ShellFixture {
  std::vector<std::string> timer_answers;
  // The counters are raised in the server's handlers, on its own threads, while the test reads
  // them from the frame loop.
  std::atomic<int> timer_requests{0};
  std::atomic<int> reward_requests{0};
  std::shared_ptr<platform::HttpClient> http = platform::make_curl_http_client({});
  engine::Connection poll;

  explicit DailyFixture(std::vector<std::string> answers) : timer_answers(std::move(answers)) {
    server.routes().Post("/api/daily_timer", [this](const httplib::Request&, httplib::Response& res) {
      const int n = timer_requests++;
      // Answers are given in order and the last one repeats: with three, requests 0, 1, 2, 3 get
      // answers 0, 1, 2, 2. The list must not be empty, or the size minus one would wrap around.
      res.set_content(timer_answers[std::min<std::size_t>(n, timer_answers.size() - 1)], "application/json");
    });
    server.routes().Post("/api/check_daily_reward", [this](const httplib::Request&, httplib::Response& res) {
      ++reward_requests;
      res.set_content("", "application/json");
    });
    server.start();
    scene.services().put<platform::Settings>(std::make_shared<platform::Settings>(nlohmann::json{{"APILink", server.url("/api/")}}));
    scene.services().put<platform::HttpClient>(http);
    // The client is polled once before each frame, so a test has to keep frames running while it
    // waits for an answer.
    poll = scene.before_frame.attach([this] { http->poll(); });
    managers->add_controller(std::make_unique<Web>());
    managers->add_controller(std::make_unique<DailyRewards>());
    frames(1);
    // Puts a reward record in place up front, so that a test can see an empty answer take it away;
    // without it, waiting for absence would succeed at once.
    DailyRewards::KeepCheckDailyReward(scene, protocol::CheckDailyRewardWrapper{});
  }
  // Frames until `done` or a wall-clock limit.
  bool frames_until(const std::function<bool()>& done) {
    // The requests travel over real sockets, so the limit is in real time, and the short sleep in
    // the loop leaves the server time to answer.
    const auto limit = std::chrono::steady_clock::now() + 5s;
    while (!done() && std::chrono::steady_clock::now() < limit) {
      frames(1);
      std::this_thread::sleep_for(1ms);
    }
    return done();
  }
};

std::string timer(int diff) { return R"({"error":false,"reward_count":3,"message":"","diff":)" + std::to_string(diff) + "}"; }

TEST(DailyFlows, UnparsableTimerAnswerIsAskedAgainAndTheRecordStaysAbsentMeanwhile) {
  // The first body is not JSON and the second is JSON but no object; only the third can be read,
  // hence three requests.
  DailyFixture f({"<html>oops</html>", "[1,2]", timer(10)});
  Director::DailyTimer(f.scene);
  // No frame has run since the call, so no answer can have been taken in yet.
  EXPECT_FALSE(Director::dailyTimer(f.scene));
  ASSERT_TRUE(f.frames_until([&] { return Director::dailyTimer(f.scene).has_value(); }));
  EXPECT_EQ(f.timer_requests, 3);
  EXPECT_EQ(Director::dailyTimer(f.scene)->diff, 9) << "the countdown's first step is at once";
  EXPECT_EQ(Director::dailyTimer(f.scene)->reward_count, 3);
}

TEST(DailyFlows, EmptyRewardAnswerLeavesTheRecordAbsentAndAsksNothingMore) {
  DailyFixture f({timer(0)});
  Director::CheckDailyReward(f.scene);
  ASSERT_TRUE(f.frames_until([&] { return !Director::checkDailyReward(f.scene).has_value(); }));
  // Further frames give an unwanted repeat of the request the chance to show in the count.
  f.frames(30);
  EXPECT_EQ(f.reward_requests, 1);
}

protocol::DailyTimerWrapper timer_record(int diff) {
  protocol::DailyTimerWrapper record;
  record.diff = diff;
  return record;
}

TEST(Countdown, CountsOncePerSecondFromTheLatestAnswer) {
  DailyFixture f({timer(0)});
  DailyRewards::KeepDailyTimer(f.scene, timer_record(10));
  Timer::StartTimer(f.scene);
  EXPECT_EQ(Director::dailyTimer(f.scene)->diff, 9);
  // The first step already took 10 to 9, so nine more seconds reach 0, and the two after that must
  // not go below it.
  f.advance(9.0);
  EXPECT_EQ(Director::dailyTimer(f.scene)->diff, 0);
  f.advance(2.0);
  EXPECT_EQ(Director::dailyTimer(f.scene)->diff, 0);
  // A second answer: one countdown only, from the new value.
  DailyRewards::KeepDailyTimer(f.scene, timer_record(50));
  Timer::StartTimer(f.scene);
  DailyRewards::KeepDailyTimer(f.scene, timer_record(50));  // as a fresh answer would
  Timer::StartTimer(f.scene);
  EXPECT_EQ(Director::dailyTimer(f.scene)->diff, 49);
  // Were both countdowns running, three seconds would take off six and leave 43 instead of 46.
  f.advance(3.0);
  EXPECT_EQ(Director::dailyTimer(f.scene)->diff, 46);
}

TEST(Countdown, ZeroFinishesAtOnceAndNegativeIsLeftAlone) {
  DailyFixture f({timer(0)});
  // Zero and a negative value both finish within the call and leave diff as it was: -5 is neither
  // counted down nor raised to 0.
  for (int diff : {0, -5}) {
    DailyRewards::KeepDailyTimer(f.scene, timer_record(diff));
    const auto done = Timer::TimeUpdate(f.scene);
    ASSERT_TRUE(done.ready());
    EXPECT_TRUE(done.value());
    EXPECT_EQ(Director::dailyTimer(f.scene)->diff, diff);
  }
  DailyRewards::KeepDailyTimer(f.scene, std::nullopt);
  EXPECT_FALSE(Timer::TimeUpdate(f.scene).ready()) << "no record: the countdown stops quietly";
}

}  // namespace
}  // namespace bv::test
