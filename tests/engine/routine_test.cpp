#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "scene_fixture.h"

using namespace bv::engine;

namespace {
struct Guard {
  bool* destroyed;
  ~Guard() { *destroyed = true; }
};

Routine wait_then(double s, int* resumed_frame, const Clock* clock) {
  co_await seconds(s);
  *resumed_frame = static_cast<int>(clock->frame());
}

Routine forever(bool* destroyed, int* ticks) {
  Guard g{destroyed};
  while (true) {
    co_await seconds(0.5);
    ++*ticks;
  }
}
}  // namespace

TEST(Routine, TwoSecondWaitResumesOnTheFrameThatPassesTwoSeconds) {
  bv::test::SceneFixture f;
  auto n = f.add("n");
  int resumed = -1;
  n->start(wait_then(2.0, &resumed, &f.scene.clock()));
  f.frames(119);
  EXPECT_EQ(resumed, -1);
  f.frames(1);
  EXPECT_EQ(resumed, 120);  // 120 steps of 1/60 s
}

TEST(Routine, DiesWhenAnAncestorIsHiddenAndNeverResumes) {
  bv::test::SceneFixture f;
  auto screen = f.add("screen");
  auto inner = f.add("inner", screen.get());
  bool destroyed = false;
  int ticks = 0;
  inner->start(forever(&destroyed, &ticks));
  f.frames(31);
  EXPECT_EQ(ticks, 1);
  screen->hide();
  EXPECT_TRUE(destroyed);  // the frame is gone at once, its guards ran
  screen->show();
  f.frames(120);
  EXPECT_EQ(ticks, 1);
  EXPECT_EQ(f.scene.routines().count(), 0u);
}

TEST(Routine, RunsAtOnceUntilItsFirstWaitAndEndOfFrameComesAfterTheFrame) {
  bv::test::SceneFixture f;
  std::vector<std::string> order;
  struct Probe : Controller {
    std::vector<std::string>* order;
    void on_frame() override { order->push_back("frame"); }
    void on_after_frame() override { order->push_back("after"); }
  };
  auto n = f.add("n");
  auto& probe = static_cast<Probe&>(n->add_controller(std::make_unique<Probe>()));
  probe.order = &order;
  f.scene.render = [&] { order.push_back("render"); };
  auto routine = [](std::vector<std::string>* o) -> Routine {
    o->push_back("started");
    co_await end_of_frame();
    o->push_back("end of frame");
    co_await next_frame();
    o->push_back("next frame");
  };
  n->start(routine(&order));
  f.frames(2);
  EXPECT_EQ(order, (std::vector<std::string>{"started", "frame", "after", "render", "end of frame", "frame", "next frame", "after", "render"}));
}

TEST(Routine, AwaitsAPendingValueSetLater) {
  bv::test::SceneFixture f;
  auto n = f.add("n");
  Pending<std::string> answer;
  std::string got;
  auto routine = [](Pending<std::string> p, std::string* out) -> Routine { *out = co_await p; };
  n->start(routine(answer, &got));
  f.frames(3);
  EXPECT_TRUE(got.empty());
  EXPECT_FALSE(f.scene.animating()) << "waiting for a value asks for no frames: its setter wakes the loop";
  answer.set("hello");
  f.frames(1);
  EXPECT_EQ(got, "hello");
}

TEST(Routine, HidingItsOwnNodeFromInsideEndsItSafely) {
  bv::test::SceneFixture f;
  auto n = f.add("n");
  bool destroyed = false;
  int after = 0;
  auto routine = [](Node* self, bool* d, int* a) -> Routine {
    Guard g{d};
    co_await seconds(0.1);
    self->hide();
    co_await seconds(0.1);
    ++*a;
  };
  n->start(routine(n.get(), &destroyed, &after));
  f.frames(30);
  EXPECT_TRUE(destroyed);
  EXPECT_EQ(after, 0);
}

namespace {
// Waits `s` seconds, then gives `value`; its guard notes when its frame goes.
Task<int> later(double s, int value, bool* destroyed = nullptr) {
  bool unwatched = false;
  Guard g{destroyed ? destroyed : &unwatched};
  co_await seconds(s);
  co_return value;
}

Task<int> sum_of_two(double s) {
  const int a = co_await later(s, 2);
  const int b = co_await later(s, 3);
  co_return a + b;
}

Task<int> at_once(int v) { co_return v; }

Task<int> fails() {
  co_await next_frame();
  throw std::runtime_error("no answer");
}
}  // namespace

TEST(Task, ARoutineAwaitsTasksThatAwaitTasksAndGetsTheirResults) {
  bv::test::SceneFixture f;
  auto n = f.add("n");
  int got = 0;
  int at_frame = -1;
  auto routine = [](int* out, int* frame, const Clock* clock) -> Routine {
    *out = co_await sum_of_two(0.5);
    *frame = static_cast<int>(clock->frame());
  };
  n->start(routine(&got, &at_frame, &f.scene.clock()));
  f.frames(59);
  EXPECT_EQ(got, 0);
  f.frames(1);
  EXPECT_EQ(got, 5);
  EXPECT_EQ(at_frame, 60) << "each wait runs on the scheduler's clock, one after the other";
  EXPECT_EQ(f.scene.routines().count(), 0u);
}

// A task that ends without waiting hands its result back at once, without resuming its awaiter
// from inside itself: a long loop of them must not deepen the stack.
TEST(Task, ManyTasksThatEndWithoutWaitingRunOneAfterAnother) {
  bv::test::SceneFixture f;
  auto n = f.add("n");
  long long total = -1;
  auto routine = [](long long* out) -> Routine {
    long long sum = 0;
    for (int i = 0; i < 1'000'000; ++i) sum += co_await at_once(1);
    co_await next_frame();
    sum += co_await at_once(1);
    *out = sum;
  };
  n->start(routine(&total));
  EXPECT_EQ(total, -1);
  f.frames(1);
  EXPECT_EQ(total, 1'000'001);
}

TEST(Task, AnErrorATaskDoesNotCatchReachesTheRoutineThatAwaitsIt) {
  bv::test::SceneFixture f;
  auto n = f.add("n");
  std::string caught;
  auto routine = [](std::string* out) -> Routine {
    try {
      (void)co_await fails();
    } catch (const std::runtime_error& e) {
      *out = e.what();
    }
  };
  n->start(routine(&caught));
  f.frames(2);
  EXPECT_EQ(caught, "no answer");
}

TEST(Task, EndsWithTheRoutineThatAwaitsIt) {
  bv::test::SceneFixture f;
  auto screen = f.add("screen");
  bool task_gone = false;
  int got = 0;
  auto routine = [](bool* gone, int* out) -> Routine { *out = co_await later(10.0, 7, gone); };
  screen->start(routine(&task_gone, &got));
  f.frames(5);
  EXPECT_FALSE(task_gone);
  screen->hide();
  EXPECT_TRUE(task_gone) << "the awaited task's frame went with the routine's";
  screen->show();
  f.frames(700);
  EXPECT_EQ(got, 0);
}

// A kept routine outlives every showing; its handle ends it, at once.
TEST(Flow, AKeptRoutineSurvivesHidingAndEndsWithItsHandle) {
  bv::test::SceneFixture f;
  auto screen = f.add("screen");
  bool destroyed = false;
  int ticks = 0;
  Flow flow = f.scene.routines().keep(forever(&destroyed, &ticks));
  screen->hide();
  f.frames(61);
  EXPECT_EQ(ticks, 2);
  EXPECT_TRUE(flow.running());
  flow = Flow{};
  EXPECT_TRUE(destroyed) << "replacing the handle ended the routine at once";
  f.frames(60);
  EXPECT_EQ(ticks, 2);
  EXPECT_EQ(f.scene.routines().count(), 0u);
}

TEST(Flow, AHeldRoutineOfANodeEndsWithItsHandleOrTheHiding) {
  for (const bool by_hiding : {false, true}) {
    bv::test::SceneFixture f;
    auto n = f.add("n");
    bool destroyed = false;
    int ticks = 0;
    Flow flow = n->start_held(forever(&destroyed, &ticks));
    f.frames(31);
    EXPECT_EQ(ticks, 1);
    if (by_hiding)
      n->hide();
    else
      flow.end();
    EXPECT_TRUE(destroyed);
    EXPECT_FALSE(flow.running());
    n->show();
    f.frames(60);
    EXPECT_EQ(ticks, 1);
  }
}

// A pop-up over play holds its timing: what was left of a wait when held is left when released,
// however long the hold, and a routine waiting on a frame or a condition stays where it is.
TEST(Flow, AHeldRoutineStandsStillAndKeepsWhatWasLeftOfItsWait) {
  bv::test::SceneFixture f;
  auto n = f.add("n");
  int resumed = -1;
  Flow timed = n->start_held(wait_then(1.0, &resumed, &f.scene.clock()));
  int polled = 0;
  Flow polling = n->start_held([](int* count) -> Routine {
    for (;;) {
      co_await next_frame();
      ++*count;
    }
  }(&polled));
  f.frames(30);  // half the wait gone
  timed.hold();
  polling.hold();
  EXPECT_TRUE(timed.held());
  EXPECT_LT(f.scene.next_wake(), 0) << "a held wait wakes nothing";
  EXPECT_FALSE(f.scene.routines().polling()) << "a held routine asks for no frames";
  const int polled_when_held = polled;
  f.frames(300);
  EXPECT_EQ(resumed, -1);
  EXPECT_EQ(polled, polled_when_held);
  timed.release();
  polling.release();
  timed.release();  // a second release changes nothing
  f.frames(29);
  EXPECT_EQ(resumed, -1) << "half a second was left";
  f.frames(1);
  EXPECT_EQ(resumed, 360);
  EXPECT_EQ(polled, polled_when_held + 30);
}

TEST(Flow, FlowsEndTogetherWithTheirOwner) {
  bv::test::SceneFixture f;
  bool a = false, b = false;
  int ticks = 0;
  {
    Flows owned;
    owned.start(f.scene.routines(), forever(&a, &ticks));
    owned.start(f.scene.routines(), forever(&b, &ticks));
    EXPECT_EQ(owned.running(), 2u);
    f.frames(31);
    EXPECT_EQ(ticks, 2);
  }
  EXPECT_TRUE(a && b);
  EXPECT_EQ(f.scene.routines().count(), 0u);
}

// A value that will never come ends the routine waiting for it, as a hiding would.
TEST(Routine, ADroppedPendingValueEndsTheRoutineThatAwaitsIt) {
  bv::test::SceneFixture f;
  auto n = f.add("n");
  Pending<int> outcome;
  bool destroyed = false;
  int after = 0;
  auto routine = [](Pending<int> p, bool* d, int* a) -> Routine {
    Guard g{d};
    *a = co_await p;
  };
  n->start(routine(outcome, &destroyed, &after));
  f.frames(2);
  outcome.drop();
  outcome.set(4);  // too late: a dropped value stays dropped
  f.frames(1);
  EXPECT_TRUE(destroyed);
  EXPECT_EQ(after, 0);
  EXPECT_EQ(f.scene.routines().count(), 0u);
}

// A value one routine sets reaches the routine awaiting it in that same frame, whichever of the
// two the scheduler came to first (an ad's show reports its outcome to its asker).
TEST(Routine, AValueSetByAnotherRoutineIsTakenInTheSameFrame) {
  bv::test::SceneFixture f;
  auto n = f.add("n");
  Pending<int> value;
  int got_in_frame = -1;
  auto awaiter = [](Pending<int> p, int* frame, const Clock* clock) -> Routine {
    (void)co_await p;
    *frame = static_cast<int>(clock->frame());
  };
  auto setter = [](Pending<int> p) -> Routine {
    co_await seconds(0.5);
    p.set(1);
  };
  n->start(awaiter(value, &got_in_frame, &f.scene.clock()));  // first in the scheduler's order
  n->start(setter(value));
  f.frames(30);
  EXPECT_EQ(got_in_frame, 30);
}
