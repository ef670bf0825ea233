/*
 * Pins down the arithmetic of the frame loop: how much time a frame may advance the scene, and how
 * many whole milliseconds to wait before the next one.
 */
#include <gtest/gtest.h>

#include "frontend/sdl/frame_pacing.h"

namespace bv::test {
namespace {

using frontend::sdl::frame_step;
using frontend::sdl::wait_before_next_frame;

TEST(FramePacing, RealTimeStepsAreClampedToATenthOfASecond) {
  EXPECT_DOUBLE_EQ(frame_step(0.016), 0.016);
  EXPECT_DOUBLE_EQ(frame_step(5.0), 0.1);
  EXPECT_DOUBLE_EQ(frame_step(-1.0), 0.0);
}

// The second argument is the time slept, and the cap of 0.1 s applies to the rest: 3.0 s with
// 0.250 s asleep gives 0.250 + 0.1 = 0.350.
TEST(FramePacing, TheLoopsOwnSleepCountsInFullOnlyStallsAreCut) {
  EXPECT_DOUBLE_EQ(frame_step(0.252, 0.250), 0.252);
  EXPECT_DOUBLE_EQ(frame_step(3.0, 0.250), 0.350);
}

struct WaitCase {
  bool animating;
  double spent, now, next_wake;
  int expected_ms;
  const char* what;
};

TEST(FramePacing, AStillSceneSleepsUntilItsNextWakeAndAMovingOneKeepsSixtyFrames) {
  // Moving: 16.67 - 4 ms leaves 12.67, cut to 12. Still: 10.0404 - 10 is 40.4 ms, raised to 41 so
  // the loop does not wake too early.
  const WaitCase cases[] = {
      {true, 0.004, 10, -1, 12, "moving: the rest of a 1/60 s frame"},
      {true, 0.030, 10, -1, 0, "moving, slow frame: no wait"},
      {false, 0.001, 10, -1, 250, "still, nothing scheduled: the cap"},
      {false, 0.001, 10, 10.0404, 41, "still: up to the routine's wake, rounded up"},
      {false, 0.001, 10, 30, 250, "still, wake far away: the cap"},
      {false, 0.001, 10, 9.5, 0, "still, wake overdue: no wait"},
  };
  for (const auto& c : cases) EXPECT_EQ(wait_before_next_frame(c.animating, c.spent, c.now, c.next_wake), c.expected_ms) << c.what;
}

}  // namespace
}  // namespace bv::test
