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
  std::vector<std::optional<Record>> used;
  int frame = 0;

  AskFixture() {
    log.set_stderr_level(engine::LogLevel::error);
    scene.root().add(owner);
  }
  AskPlan<Record> plan(RetryTiming timing, std::function<Verdict(const std::optional<Record>&)> verdict) {
    return {
        .ask = [this] {
          auto state = Call::in_flight({});
          asked.push_back(state);
          asked_in_frame.push_back(frame);
          return Call(state);
        },
        .first_retry = timing,
        .heard = [this](const std::string& text) { heard.push_back(text); },
        .use = [this, verdict](std::optional<Record> answer) {
          used.push_back(answer);
          return verdict(answer);
        },
    };
  }
  // The real clock as the back-off sees it: it keeps pace with the frames, as in the window,
  // unless held still (a headless run, whose frames take no real time).
  std::chrono::steady_clock::time_point real_now{};
  bool real_clock_held = false;

  void start(AskPlan<Record> p, double jitter = 0.999999) {
    owner->start(ask_until(std::move(p), RetryBackoff(5.0, [jitter] { return jitter; }, [this] { return real_now; }), log));
  }
  // Hands `text` to the latest request, between frames (as the HTTP client's poll would).
  void answer(const std::string& text) {
    auto state = asked.back().lock();
    ASSERT_TRUE(state) << "the latest request was dropped";
    Call::arrive(state, text);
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

Verdict always_done(const std::optional<Record>&) { return Verdict::done; }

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
  f.start(f.plan(c.timing, always_done));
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

TEST(AskUntil, AsksUntilAnAnswerDecodesAndIsAccepted) {
  AskFixture f;
  f.start(f.plan(RetryTiming::at_once(), [](const std::optional<Record>& r) {
    if (!r) throw protocol::DecodeError("empty answer");
    return r->success == 1 ? Verdict::done : Verdict::ask_again;
  }));
  const std::vector<std::string> answers{"[1]", "", R"({"success":0})", R"({"success":1,"reward_count":4})"};
  for (std::size_t i = 0; i < answers.size(); ++i) {
    ASSERT_LT(f.frames_until_asked(i + 1), 1000) << "request " << i + 1;
    f.answer(answers[i]);
  }
  f.frames(30);
  EXPECT_EQ(f.asked.size(), 4u) << "an error, a refused empty answer and success 0 were asked again; success 1 was not";
  EXPECT_EQ(f.heard, answers);
  ASSERT_EQ(f.used.size(), 3u) << "the answer that does not decode never reaches the flow";
  EXPECT_FALSE(f.used[0].has_value());
  EXPECT_EQ(f.used[2]->reward_count, 4);
  EXPECT_EQ(f.owner->scene()->routines().count_owned(f.owner.get()), 0u);
}

// A headless run's clock races ahead of real time; the pause is still owed in real time.
TEST(AskUntil, TheBackOffIsWaitedInRealTimeWhateverTheScenesClock) {
  AskFixture f;
  f.real_clock_held = true;
  f.start(f.plan(RetryTiming::at_once(), always_done));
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

TEST(AskUntil, TheEmptyAnswerReachesTheFlowAsAbsent) {
  AskFixture f;
  f.start(f.plan(RetryTiming::at_once(), always_done));
  f.answer("");
  f.frames(5);
  ASSERT_EQ(f.used.size(), 1u);
  EXPECT_FALSE(f.used[0].has_value());
  EXPECT_EQ(f.asked.size(), 1u);
}

TEST(AskUntil, EndsWithItsNodeAndDropsItsRequest) {
  for (const bool waiting_for_retry : {false, true}) {
    AskFixture f;
    f.start(f.plan(RetryTiming::after(1.0), always_done));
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
