#include <gtest/gtest.h>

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
