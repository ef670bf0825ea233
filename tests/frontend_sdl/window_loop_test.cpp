// The window's loop on SDL's "dummy" video driver (no display needed): the real clock, sleeping
// on a still screen, waking for routines, for the waker and for closing.
#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <thread>
#include <vector>

#include "engine/controller.h"
#include "frontend/sdl/window.h"

namespace bv::test {
namespace {

using Clock = std::chrono::steady_clock;

double since(Clock::time_point t) { return std::chrono::duration<double>(Clock::now() - t).count(); }

void quit_soon() {
  SDL_Event e{};
  e.type = SDL_QUIT;
  SDL_PushEvent(&e);
}

struct LoopFixture : ::testing::Test {
  engine::Log log;
  engine::Scene scene{log, [](std::string_view) { return engine::Texture{}; }};
  frontend::sdl::WindowOptions options;
  std::vector<Clock::time_point> frames;
  Clock::time_point start = Clock::now();
  engine::Connections links;

  LoopFixture() {
    ::setenv("SDL_VIDEODRIVER", "dummy", 1);
    log.set_stderr_level(engine::LogLevel::error);
    auto back = engine::Node::make("back");
    back->image.emplace();
    scene.root().add(back);
    links += scene.before_frame.attach([this] { frames.push_back(Clock::now()); });
  }
};

TEST_F(LoopFixture, AStillScreenSleepsAndTheClockFollowsRealTime) {
  links += scene.before_frame.attach([this] {
    if (since(start) > 1.0) quit_soon();
  });
  ASSERT_EQ(frontend::sdl::run_window(scene, options, log), 0);
  // Nothing moves: a frame every 250 ms at most, not sixty a second.
  EXPECT_LE(frames.size(), 8u);
  EXPECT_GE(frames.size(), 3u);
  EXPECT_NEAR(scene.clock().now(), since(start), 0.3);
  EXPECT_FALSE(scene.render) << "the render slot is given back";
}

TEST_F(LoopFixture, ARoutineWakesTheLoopOnTime) {
  double resumed_at = -1;
  auto n = engine::Node::make("waiter");
  scene.root().add(n);
  n->start([](double& at, Clock::time_point t0) -> engine::Routine {
    co_await engine::seconds(0.6);
    at = since(t0);
    quit_soon();
  }(resumed_at, start));
  ASSERT_EQ(frontend::sdl::run_window(scene, options, log), 0);
  EXPECT_NEAR(resumed_at, 0.6, 0.08);
}

// Turns its node a little in every frame, as per-frame code (not a tween) would.
class Spinner : public engine::Controller {
 public:
  void on_frame() override { node().rotation.z += 1; }
};

TEST_F(LoopFixture, PerFrameChangesKeepTheFrameRate) {
  auto n = engine::Node::make("spinner");
  n->image.emplace();
  scene.root().add(n).add_controller(std::make_unique<Spinner>());
  links += scene.before_frame.attach([this] {
    if (since(start) > 0.5) quit_soon();
  });
  ASSERT_EQ(frontend::sdl::run_window(scene, options, log), 0);
  EXPECT_GE(frames.size(), 20u) << "the picture changes every frame: about 30 frames in half a second";
  EXPECT_LE(frames.size(), 40u) << "but no more than sixty a second";
}

TEST_F(LoopFixture, TheFrameAfterARoutineWakesComesAtOnce) {
  // Per-frame code reads what a routine set in the frame before (a countdown label): that
  // next frame must not wait for the idle cap.
  std::vector<double> resumes;
  auto n = engine::Node::make("ticker");
  scene.root().add(n);
  n->start([](std::vector<double>& at, Clock::time_point t0) -> engine::Routine {
    for (int i = 0; i < 3; ++i) {
      co_await engine::seconds(0.3);
      at.push_back(since(t0));
    }
    quit_soon();
  }(resumes, start));
  std::vector<double> frame_times;
  links += scene.before_frame.attach([&] { frame_times.push_back(since(start)); });
  ASSERT_EQ(frontend::sdl::run_window(scene, options, log), 0);
  ASSERT_EQ(resumes.size(), 3u);
  for (std::size_t i = 0; i + 1 < resumes.size(); ++i) {
    const auto next = std::upper_bound(frame_times.begin(), frame_times.end(), resumes[i]);
    ASSERT_NE(next, frame_times.end());
    EXPECT_LT(*next - resumes[i], 0.05) << "after wake " << i;
  }
}

// The one window this process has open.
SDL_Window* open_window() {
  for (Uint32 id = 1; id < 1000; ++id) {
    if (SDL_Window* w = SDL_GetWindowFromID(id)) return w;
  }
  return nullptr;
}

void push_finger(Uint32 type, float x, float y) {
  SDL_Window* w = open_window();
  SDL_Event e{};
  e.type = type;
  e.tfinger.x = x;
  e.tfinger.y = y;
  e.tfinger.windowID = w ? SDL_GetWindowID(w) : 0;
  SDL_PushEvent(&e);
}

TEST_F(LoopFixture, TouchesMapThroughTheLetterboxToViewUnits) {
  // A 900 x 800 window shows the 720 x 1280 view at 0.625, centred between bars 225 pixels
  // wide. A button at view (100, 400) is at window pixel (287.5, 550): a touch there must go
  // through the letterbox, not be read as a fraction of the whole window (which would be x = 230).
  options.width = 900;
  options.height = 800;
  auto n = engine::Node::make("button");
  n->rect.anchor_min = n->rect.anchor_max = {0, 0};
  n->rect.offset_min = {50, 350};
  n->rect.offset_max = {150, 450};
  n->image.emplace();
  int clicks = 0;
  links += n->button.emplace().on_click.attach([&] { ++clicks; });
  scene.root().add(n);
  std::vector<engine::Vec2> pointers;
  int frame = 0;
  links += scene.before_frame.attach([&] {
    ++frame;
    if (frame > 2) pointers.push_back(scene.input().pointer());
    if (frame == 2) {
      push_finger(SDL_FINGERDOWN, 0.1f, 0.6875f);  // on the left bar
      push_finger(SDL_FINGERUP, 0.1f, 0.6875f);
    } else if (frame == 4) {
      push_finger(SDL_FINGERDOWN, 287.5f / 900, 0.6875f);
      push_finger(SDL_FINGERUP, 287.5f / 900, 0.6875f);
    } else if (frame == 6) {
      quit_soon();
    }
  });
  ASSERT_EQ(frontend::sdl::run_window(scene, options, log), 0);
  EXPECT_EQ(clicks, 1) << "one touch on the bar (no click), one on the button";
  ASSERT_FALSE(pointers.empty());
  EXPECT_NEAR(pointers.back().x, 100, 1);
  EXPECT_NEAR(pointers.back().y, 400, 1);
}

TEST_F(LoopFixture, TheWakerWakesTheLoopAtOnceFromAnotherThread) {
  options.waker = std::make_shared<frontend::sdl::Waker>();
  std::atomic<int> wakes{0};
  std::atomic<Clock::rep> woke_at{0};
  std::vector<double> delays;
  links += scene.before_frame.attach([&] {
    if (delays.size() < static_cast<std::size_t>(wakes.load())) {
      delays.push_back(std::chrono::duration<double>(Clock::now().time_since_epoch() - Clock::duration(woke_at.load())).count());
    }
    if (delays.size() == 5) quit_soon();
  });
  std::thread poker([&, wake = frontend::sdl::Waker::function(options.waker)] {
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    for (int i = 0; i < 5; ++i) {
      std::this_thread::sleep_for(std::chrono::milliseconds(60));
      woke_at = Clock::now().time_since_epoch().count();
      ++wakes;
      wake();
      std::this_thread::sleep_for(std::chrono::milliseconds(40));
    }
  });
  ASSERT_EQ(frontend::sdl::run_window(scene, options, log), 0);
  poker.join();
  ASSERT_EQ(delays.size(), 5u);
  // Without the waker each of these frames would wait up to 250 ms.
  for (double d : delays) EXPECT_LT(d, 0.05);
  options.waker->wake();  // no window: does nothing
}

}  // namespace
}  // namespace bv::test
