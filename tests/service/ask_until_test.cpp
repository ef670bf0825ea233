// Asking until an answer decodes: when each retry goes out, what counts as a failure, and the
// routine's end with its node.
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/scene.h"
#include "service/ask_until.h"
#include "service/protocol/records.h"

namespace bv {
namespace {

using Record = protocol::CheckDailyRewardWrapper;

// A scene with one node, and a request whose answers the test hands out itself.
struct AskFixture {
  static constexpr double kStep = 1.0 / 60.0;
  engine::Log log;
  engine::Scene scene{log, [](std::string_view) { return engine::Texture{}; }};
  std::shared_ptr<engine::Node> owner = engine::Node::make("owner");
  std::vector<std::weak_ptr<Call::State>> asked;  // every request sent, in order
  std::vector<int> asked_in_frame;
  std::vector<std::string> heard;
  std::vector<Record> judged;              // every decoded answer, as `accept` saw it
  std::optional<std::optional<Record>> result;  // what the task gave the routine, once it ended
  std::vector<std::string> errors;
  int frame = 0;

  AskFixture() {
    log.set_stderr_level(engine::LogLevel::error);
    log.add_observer([this](engine::LogLevel level, std::string_view line) {
      if (level == engine::LogLevel::error) errors.emplace_back(line);
    });
    scene.root().add(owner);
  }
  AskPlan<Record> plan(RetryTiming timing, std::function<bool(const Record&)> accept = {}) {
    return {
        .ask = [this] {
          auto state = Call::in_flight({});
          asked.push_back(state);
          asked_in_frame.push_back(frame);
          return Call(state);
        },
        .first_retry = timing,
        .heard = [this](const std::string& text) { heard.push_back(text); },
        .accept = [this, accept](const Record& answer) {
          judged.push_back(answer);
          return !accept || accept(answer);
        },
        .what = "reward check",
    };
  }
  // The real clock as the back-off sees it: it keeps pace with the frames, as in the window,
  // unless held still (a headless run, whose frames take no real time).
  std::chrono::steady_clock::time_point real_now{};
  bool real_clock_held = false;

  void start(AskPlan<Record> p, double jitter = 0.999999, EmptyAnswer empty = EmptyAnswer::ask_again,
             LogInAgain log_in_again = {}) {
    auto keep = [](engine::Task<std::optional<Record>> asking, std::optional<std::optional<Record>>* out) -> engine::Routine {
      *out = co_await asking;
    };
    owner->start(keep(ask_until(std::move(p), RetryBackoff(5.0, [jitter] { return jitter; }, [this] { return real_now; }), log, {},
                                empty, std::move(log_in_again)),
                      &result));
  }
  // Hands `text` to the latest request, between frames (as the HTTP client's poll would).
  void answer(const std::string& text) {
    auto state = asked.back().lock();
    ASSERT_TRUE(state) << "the latest request was dropped";
    Call::arrive(state, text);
  }
  // The same, as a transfer that completed with HTTP `status`.
  void answer_with(int status, const std::string& text) {
    auto state = asked.back().lock();
    ASSERT_TRUE(state) << "the latest request was dropped";
    Call::arrive(state, platform::HttpResult{.ok = true, .status = status, .body = {}, .error = {}}, text);
  }
  void frames(int n) {
    for (int i = 0; i < n; ++i) {
      ++frame;
      if (!real_clock_held) real_now += std::chrono::duration_cast<std::chrono::steady_clock::duration>(std::chrono::duration<double>(kStep));
      scene.frame(kStep);
    }
  }
  // Frames until a new request goes out; how many that took.
  int frames_until_asked(std::size_t count) {
    const int from = frame;
    while (asked.size() < count && frame - from < 1000) frames(1);
    return frame - from;
  }
};

struct TimingCase {
  const char* name;
  RetryTiming timing;
  int failures_before;  // earlier failures in a row: the back-off adds 0.1 s, 0.2 s, ... from the second
  int frames;           // frames after the bad answer until the retry goes out
};

class RetryTimingTable : public testing::TestWithParam<TimingCase> {};

TEST_P(RetryTimingTable, RetryGoesOutOnItsFrame) {
  const TimingCase& c = GetParam();
  AskFixture f;
  f.start(f.plan(c.timing));
  for (int i = 0; i < c.failures_before; ++i) {
    f.answer("not json");
    ASSERT_LT(f.frames_until_asked(f.asked.size() + 1), 1000);
  }
  f.answer("<html>502</html>");
  EXPECT_EQ(f.frames_until_asked(f.asked.size() + 1), c.frames);
}

// The bad answer is heard in the next frame: "at once" and "end of frame" retry in that frame.
INSTANTIATE_TEST_SUITE_P(AskUntil, RetryTimingTable,
                         testing::Values(TimingCase{"AtOnce", RetryTiming::at_once(), 0, 1},
                                         TimingCase{"EndOfFrame", RetryTiming::end_of_frame(), 0, 1},
                                         TimingCase{"FixedDelay", RetryTiming::after(0.1), 0, 7},
                                         TimingCase{"AtOnceSecondFailure", RetryTiming::at_once(), 1, 7},
                                         TimingCase{"AtOnceThirdFailure", RetryTiming::at_once(), 2, 13},
                                         TimingCase{"DelaySecondFailure", RetryTiming::after(1.0), 1, 67}),
                         [](const auto& info) { return info.param.name; });

TEST(AskUntil, AsksUntilAnAnswerDecodesAndIsAcceptedAndGivesItToTheRoutine) {
  AskFixture f;
  f.start(f.plan(RetryTiming::at_once(), [](const Record& r) { return r.success == 1; }));
  const std::vector<std::string> answers{"[1]", "", R"({"success":0})", R"({"success":1,"reward_count":4})"};
  for (std::size_t i = 0; i < answers.size(); ++i) {
    ASSERT_LT(f.frames_until_asked(i + 1), 1000) << "request " << i + 1;
    f.answer(answers[i]);
  }
  f.frames(30);
  EXPECT_EQ(f.asked.size(), 4u) << "an error, the empty answer and success 0 were asked again; success 1 was not";
  EXPECT_EQ(f.heard, answers);
  ASSERT_EQ(f.judged.size(), 2u) << "only answers that decode are judged";
  EXPECT_EQ(f.judged[0].success, 0);
  ASSERT_TRUE(f.result.has_value()) << "the routine got the task's answer";
  ASSERT_TRUE(f.result->has_value());
  EXPECT_EQ((*f.result)->reward_count, 4);
  ASSERT_EQ(f.errors.size(), 2u);
  EXPECT_NE(f.errors[0].find("expected a JSON object"), std::string::npos) << f.errors[0];
  EXPECT_EQ(f.errors[1], "empty answer: no reward check");
  EXPECT_EQ(f.owner->scene()->routines().count_owned(f.owner.get()), 0u);
}

// A headless run's clock races ahead of real time; the pause is still owed in real time.
TEST(AskUntil, TheBackOffIsWaitedInRealTimeWhateverTheScenesClock) {
  AskFixture f;
  f.real_clock_held = true;
  f.start(f.plan(RetryTiming::at_once()));
  f.answer("not json");
  ASSERT_EQ(f.frames_until_asked(2), 1) << "the first retry keeps its own timing, real time or not";
  f.answer("not json");  // the second failure in a row: 0.1 s owed
  f.frames(600);         // ten seconds on the scene's clock, no real time
  EXPECT_EQ(f.asked.size(), 2u) << "asked again before the pause had passed in real time";
  f.real_now += std::chrono::milliseconds(90);
  f.frames(5);
  EXPECT_EQ(f.asked.size(), 2u);
  f.real_now += std::chrono::milliseconds(10);
  f.frames(1);
  EXPECT_EQ(f.asked.size(), 3u) << "asked again once the pause had passed on both clocks";
}

// For a flow whose failed transfer is an answer of its own (nothing to keep), the empty text ends
// the asking with nothing.
TEST(AskUntil, WhereTheEmptyTextIsNothingItEndsTheAskingWithNothing) {
  AskFixture f;
  f.start(f.plan(RetryTiming::at_once()), 0.999999, EmptyAnswer::is_nothing);
  f.answer("");
  f.frames(5);
  ASSERT_TRUE(f.result.has_value());
  EXPECT_FALSE(f.result->has_value());
  EXPECT_TRUE(f.judged.empty());
  EXPECT_EQ(f.asked.size(), 1u);
  EXPECT_TRUE(f.errors.empty());
}

// A refused session (HTTP 403) logs in again once per asking and, when that worked, sends the
// request again at once; a login that failed, or a second refusal, leaves the answer to the flow.
TEST(AskUntil, ARefusedSessionLogsInAgainOnceAndSendsTheRequestAgain) {
  const std::string refused = R"({"success":0,"message":"no session of user 7"})";
  for (const bool login_works : {true, false}) {
    SCOPED_TRACE(login_works ? "the login works" : "the login fails");
    AskFixture f;
    int logins = 0;
    LogInAgain log_in_again = [&logins, login_works]() -> engine::Task<bool> {
      ++logins;
      co_return login_works;
    };
    f.start(f.plan(RetryTiming::after(1.0), [](const Record& r) { return r.success == 1; }), 0.999999, EmptyAnswer::ask_again,
            log_in_again);
    ASSERT_LT(f.frames_until_asked(1), 1000);
    f.answer_with(403, refused);
    f.frames(2);
    EXPECT_EQ(logins, 1);
    EXPECT_EQ(f.asked.size(), login_works ? 2u : 1u) << "sent again at once only after a new login";
    ASSERT_LT(f.frames_until_asked(2), 1000);
    f.answer_with(403, refused);
    EXPECT_GT(f.frames_until_asked(3), 50) << "the second refusal waits as any refusal does";
    EXPECT_EQ(logins, 1) << "once per asking";
    f.answer_with(200, R"({"success":1,"reward_count":4})");
    f.frames(2);
    ASSERT_TRUE(f.result.has_value() && f.result->has_value());
    EXPECT_EQ((*f.result)->reward_count, 4);
  }
}

TEST(AskUntil, EndsWithItsNodeAndDropsItsRequest) {
  for (const bool waiting_for_retry : {false, true}) {
    AskFixture f;
    f.start(f.plan(RetryTiming::after(1.0)));
    if (waiting_for_retry) {
      f.answer("oops");
      f.frames(2);
    }
    f.owner->hide();
    f.frames(1);
    EXPECT_TRUE(f.asked.back().expired()) << "the request in flight is dropped (and its transfer cancelled)";
    f.owner->show();
    f.frames(120);
    EXPECT_EQ(f.asked.size(), 1u) << "no retry after the node was hidden";
  }
}

}  // namespace
}  // namespace bv
