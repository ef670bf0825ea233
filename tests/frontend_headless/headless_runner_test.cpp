/*
 * Checks how the headless runner moves a scene's clock: in realtime mode each frame takes the wall
 * time that has passed, and a step that is not positive is refused at construction. The timing
 * tests compare the scene clock with a steady clock read around the calls, and their bounds leave
 * room for a slow machine.
 */
#include "frontend/headless/headless_runner.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "tiny_scene.h"

using bv::frontend::headless::HeadlessRunner;

TEST(HeadlessRunner, RealtimeFramesFollowTheWallClock) {
  bv::test::TinyScene t;
  HeadlessRunner runner(t.scene, {.realtime = true});
  const auto start = std::chrono::steady_clock::now();
  runner.advance(0.05);
  const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  const auto& clock = t.scene.clock();
  EXPECT_GE(clock.now(), 0.05);
  EXPECT_LE(clock.now(), wall + 1e-3);
  // About 1 ms between frames: several frames, but no busy loop.
  EXPECT_GE(clock.frame(), 2u);
  EXPECT_LE(clock.frame(), 51u);

  // Time spent outside the runner is not lost: the next frame's delta covers the whole gap since
  // the previous frame.
  std::this_thread::sleep_for(std::chrono::milliseconds(20));
  runner.frame();
  EXPECT_GE(clock.delta(), 0.02);
}

TEST(HeadlessRunner, RealtimeWaitsTakeRealTime) {
  bv::test::TinyScene t;
  HeadlessRunner runner(t.scene, {.realtime = true});
  const auto start = std::chrono::steady_clock::now();
  // The node appears after 2 s, so a limit of 100 ms has to run out and give false.
  EXPECT_FALSE(runner.run_until([&] { return t.later->visible(); }, std::chrono::milliseconds(100)));
  EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(100));
  EXPECT_FALSE(t.later->visible());  // 2 s of wall time have not passed
}

TEST(HeadlessRunner, RejectsAStepThatIsNotPositive) {
  bv::test::TinyScene t;
  EXPECT_THROW(HeadlessRunner(t.scene, {.step = 0}), std::invalid_argument);
  EXPECT_THROW(HeadlessRunner(t.scene, {.step = -1.0 / 60}), std::invalid_argument);
}
