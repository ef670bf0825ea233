/*
 * Plays sequences of tweens on a scene stepped by hand and checks the values, callbacks and number
 * of active sequences afterwards. A Sequence is built by chaining steps, handed to the scene's
 * tweens with play, and advanced by each frame. At 60 frames per second the frame counts give the
 * time, so 6 frames are 0.1 s.
 */
#include <gtest/gtest.h>

#include "scene_fixture.h"

using namespace bv::engine;

namespace {
void expect_vec(Vec3 a, Vec3 b) {
  EXPECT_NEAR(a.x, b.x, 1e-4);
  EXPECT_NEAR(a.y, b.y, 1e-4);
  EXPECT_NEAR(a.z, b.z, 1e-4);
}
}  // namespace

// The steps of 0.1, 0.1 and 0.05 s add up to 0.25 s, or 15 frames.
TEST(Tween, SequenceReachesEachEndValueAndCompletesOnceAtItsTotal) {
  bv::test::SceneFixture f;
  auto n = f.add("n");
  int done = 0;
  double done_at = -1;
  Sequence s;
  s.scale_to(n, {0.8f, 1.2f, 1}, 0.1).scale_to(n, {1.2f, 0.8f, 1}, 0.1).scale_to(n, {1, 1, 1}, 0.05).on_complete([&] {
    ++done;
    done_at = f.scene.clock().now();
  });
  EXPECT_DOUBLE_EQ(s.duration(), 0.25);
  f.scene.tweens().play(std::move(s));
  f.frames(6);  // 0.1 s: first step just ended
  expect_vec(n->scale, {0.8f, 1.2f, 1});
  f.frames(6);
  expect_vec(n->scale, {1.2f, 0.8f, 1});
  // Runs well past the end, so that a completion called twice would show in the count.
  f.frames(60);
  expect_vec(n->scale, {1, 1, 1});
  EXPECT_EQ(done, 1);
  // Allows one frame of lateness, since rounding in the summed steps can move the end into the
  // next frame.
  EXPECT_NEAR(done_at, 0.25, 1.0 / 60 + 1e-9);
  EXPECT_EQ(f.scene.tweens().active(), 0u);
}

TEST(Tween, EasesOutQuadraticallyAndStartsFromTheCurrentValue) {
  bv::test::SceneFixture f;
  auto n = f.add("n");
  n->scale = {2, 2, 2};
  f.scene.tweens().play(Sequence().scale_to(n, {0, 0, 0}, 1.0));
  // Easing out gives 1 - (1 - 0.5)^2 = 0.75, so 2 has gone down by 1.5 to 0.5.
  f.frames(30);  // t = 0.5: eased 0.75 of the way
  EXPECT_NEAR(n->scale.x, 0.5, 1e-3);
}

TEST(Tween, OnADestroyedNodeEndsQuietlyWithoutItsCompletion) {
  bv::test::SceneFixture f;
  auto n = f.add("n");
  bool done = false;
  f.scene.tweens().play(Sequence().scale_to(n, {2, 2, 2}, 1.0).on_complete([&] { done = true; }));
  f.frames(10);
  n->destroy();
  // Gives up the test's own pointer too, so it does not keep the node alive while the sequence
  // would still be running.
  n.reset();
  f.frames(120);
  EXPECT_FALSE(done);
  EXPECT_EQ(f.scene.tweens().active(), 0u);
}

TEST(Tween, EndlessLoopRepeatsCallbacksAndCarriesLeftoverTime) {
  bv::test::SceneFixture f;
  int calls = 0;
  f.scene.tweens().play(Sequence().interval(0.1).call([&] { ++calls; }).loops(-1));
  // Three cycles use 0.3 s and leave 0.05 s over. The next frame of 0.05 s completes the fourth
  // cycle only if that remainder was kept.
  f.scene.frame(0.35);  // one long frame runs three whole cycles
  EXPECT_EQ(calls, 3);
  f.scene.frame(0.05);
  EXPECT_EQ(calls, 4);
  EXPECT_EQ(f.scene.tweens().active(), 1u);
}

TEST(Tween, EndlessLoopThatTakesNoTimeIsRefused) {
  bv::test::SceneFixture f;
  int calls = 0;
  // With no duration the loop could repeat without end inside a single frame, so play returns 0
  // and the callback is never called.
  EXPECT_EQ(f.scene.tweens().play(Sequence().call([&] { ++calls; }).loops(-1)), 0u);
  f.frames(2);
  EXPECT_EQ(calls, 0);
}

TEST(Tween, RotationTakesTheShortestWayOrAddsWholeTurns) {
  bv::test::SceneFixture f;
  auto n = f.add("n");
  n->rotation.z = 350;
  f.scene.tweens().play(Sequence().rotate_to(n, {0, 0, 10}, 0.5));
  // Halfway through the 0.5 s. From 350 to 10 the short way is 20 forward, so the angle ends at
  // 370 and is not wrapped back to 10.
  f.frames(15);
  EXPECT_GT(n->rotation.z, 350);  // forward through 360, not back through 180
  f.frames(30);
  EXPECT_NEAR(n->rotation.z, 370, 1e-3);

  auto wheel = f.add("wheel");
  // 7 * 45 + 1800 is 315 plus five whole turns, 2115 in total. RotateMode::add keeps those turns,
  // where the default mode would take the shortest way.
  f.scene.tweens().play(Sequence().rotate_to(wheel, {0, 0, 7 * 45 + 1800}, 2.0, RotateMode::add));
  // 2 s are 120 frames; one more allows for rounding.
  f.frames(121);
  EXPECT_NEAR(wheel->rotation.z, 2115, 1e-2);
}

TEST(Tween, FillAmountMovesFromWhateverItIs) {
  bv::test::SceneFixture f;
  auto bar = f.add("bar");
  bar->image.emplace();
  bar->image->fill_amount = 0.5f;
  f.scene.tweens().play(Sequence().fill_to(bar, 1.0f, 1.0));
  f.frames(60);
  EXPECT_FLOAT_EQ(bar->image->fill_amount, 1.0f);
}

// A still screen lets the window sleep: endless animations of hidden screens ask for no frames,
// while anything on screen, or a finite sequence whose completion has an effect, does.
TEST(Tween, OnlyWhatShowsOrEndsWithAnEffectKeepsTheSceneAnimating) {
  bv::test::SceneFixture f;
  auto hidden = f.add("hidden");
  hidden->hide();
  auto shown = f.add("shown");
  f.frames(1);
  bv::engine::Sequence wobble;
  wobble.rotate_to(hidden, {0, 0, 10}, 0.2).rotate_to(hidden, {0, 0, -10}, 0.2).loops(-1);
  f.scene.tweens().play(std::move(wobble));
  f.frames(1);
  EXPECT_FALSE(f.scene.animating());
  hidden->show();
  // The same sequence counts again as soon as its node is shown, with no frame in between.
  EXPECT_TRUE(f.scene.animating());
  hidden->hide();
  bool done = false;
  bv::engine::Sequence finite;
  finite.scale_to(hidden, {2, 2, 2}, 0.5).on_complete([&] { done = true; });
  f.scene.tweens().play(std::move(finite));
  f.frames(1);
  // The node is hidden, but the completion has an effect, so frames must go on until it has run.
  EXPECT_TRUE(f.scene.animating());
  f.frames(40);
  EXPECT_TRUE(done);
  // The endless wobble is still playing here, on a hidden node, and does not count.
  EXPECT_FALSE(f.scene.animating());
  bv::engine::Sequence light;
  // A sequence made of a pause and a callback moves no node; bind ties it to one whose visibility
  // then decides whether it counts.
  light.interval(0.1).call([] {}).loops(-1).bind(shown);
  f.scene.tweens().play(std::move(light));
  f.frames(1);
  EXPECT_TRUE(f.scene.animating());
}
