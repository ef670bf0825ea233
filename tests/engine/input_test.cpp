/*
 * Sends taps and a back key release into a scene and checks which node reacts, and for how long.
 * Each input is followed by at least one frame before its effect is read. The tap tests share a
 * 200 by 100 button whose handler counts clicks, and work in view coordinates with the centre at
 * (360, 640) and y growing upwards.
 */
#include "engine/input.h"

#include <gtest/gtest.h>

#include <cmath>

#include "scene_fixture.h"

using namespace bv::engine;

namespace {
std::shared_ptr<Node> button_at(bv::test::SceneFixture& f, const std::string& name, Vec2 pos, int* clicks) {
  auto b = f.add(name);
  b->rect.set_size({200, 100});
  b->rect.set_anchored_position(pos);
  b->image.emplace();
  b->button.emplace();
  // The fixture's group takes the connection, which would otherwise end with this statement and
  // leave the button without a handler. The counter is a plain pointer, so the caller keeps it
  // alive while frames run.
  f.links += b->button->on_click.attach([clicks] { ++*clicks; });
  return b;
}
}  // namespace

TEST(Input, TapClicksTheTopmostShownInteractableButton) {
  bv::test::SceneFixture f;
  int clicks = 0;
  auto b = button_at(f, "b", {0, 0}, &clicks);
  const Vec2 center{360, 640};
  f.scene.tap(center);
  f.frames(1);
  EXPECT_EQ(clicks, 1);

  struct Case {
    const char* what;
    std::function<void()> change;
    std::function<void()> undo;
  };
  // Lives outside the table because one lambda of a case creates the node and the other destroys
  // it.
  std::shared_ptr<Node> cover;
  const Case cases[] = {
      {"zero scale", [&] { b->scale = {0, 0, 0}; }, [&] { b->scale = {1, 1, 1}; }},
      {"hidden", [&] { b->hide(); }, [&] { b->show(); }},
      {"not interactable", [&] { b->button->interactable = false; }, [&] { b->button->interactable = true; }},
      {"covered by a picture",
       [&] {
         cover = f.add("cover");
         // Anchors at opposite corners with zero offsets stretch the picture over its whole
         // parent. It has no button, yet it keeps the tap from the one beneath.
         cover->rect.anchor_min = {0, 0};
         cover->rect.anchor_max = {1, 1};
         cover->rect.offset_min = cover->rect.offset_max = {0, 0};
         cover->image.emplace();
       },
       [&] { cover->destroy(); }},
  };
  for (const auto& c : cases) {
    c.change();
    f.scene.tap(center);
    f.frames(1);
    EXPECT_EQ(clicks, 1) << c.what;
    c.undo();
    // A destroyed node leaves the scene after a frame, so this frame is what removes the cover
    // before the final tap.
    f.frames(1);
  }
  f.scene.tap(center);
  f.frames(1);
  EXPECT_EQ(clicks, 2);
}

TEST(Input, RotatedAndScaledButtonsAreHitWhereTheyAreDrawn) {
  bv::test::SceneFixture f;
  int clicks = 0;
  auto b = button_at(f, "b", {0, 0}, &clicks);
  b->rotation.z = 90;  // now 100 wide, 200 tall
  // 90 above the centre is inside the turned button, which reaches 100 up; unturned it would reach
  // only 50.
  f.scene.tap({360, 640 + 90});
  f.frames(1);
  EXPECT_EQ(clicks, 1);
  // 90 to the right is now outside, as the turned button reaches 50 sideways. Testing against the
  // unturned rectangle, which reaches 100, would wrongly count a click.
  f.scene.tap({360 + 90, 640});
  f.frames(1);
  EXPECT_EQ(clicks, 1);
}

// A wheel's amount turns round the hub with the wheel and stays upright: its rectangle keeps its
// own width and height at every angle, where a turned one's bounds change; taps find it there.
TEST(Input, AnUprightChildGoesRoundWithItsTurnedParentButIsNotTurned) {
  bv::test::SceneFixture f;
  auto wheel = f.add("wheel");
  wheel->rect.set_size({600, 600});
  int clicks = 0;
  auto amount = button_at(f, "amount", {0, 196}, &clicks);
  // The helper adds the button under the root, so it is taken out there before the wheel gets it.
  // The shared pointer keeps the node alive in between.
  f.scene.root().remove(*amount);
  wheel->add(amount);
  amount->upright = true;
  // A child of the same size without the upright flag, for contrast. At 90 degrees its bounds are
  // 200 tall instead of 100; at 0 and 180 they are 100 again, so those angles are left out of the
  // check below.
  auto turned = f.add("turned", wheel.get());
  turned->rect.set_size({200, 100});
  turned->rect.set_anchored_position({0, -196});
  for (int angle = 0; angle < 360; angle += 45) {
    wheel->rotation.z = static_cast<float>(angle);
    const Rect r = amount->view_rect();
    EXPECT_NEAR(r.w, 200, 1e-3) << angle;
    EXPECT_NEAR(r.h, 100, 1e-3) << angle;
    const float a = static_cast<float>(angle) * 3.14159265f / 180;
    // The view's centre (360, 640) plus (0, 196) turned by the wheel's angle (counter-clockwise).
    EXPECT_NEAR(r.center().x, 360 - 196 * std::sin(a), 1e-2) << angle;
    // At 90 degrees the sine is 1 and the cosine 0, which puts the centre at (164, 640), left of
    // the hub.
    EXPECT_NEAR(r.center().y, 640 + 196 * std::cos(a), 1e-2) << angle;
    if (angle % 180 != 0) {
      EXPECT_GT(turned->view_rect().h, 100.5f) << angle << ": a child that is not upright turns";
    }
    const int before = clicks;
    f.scene.tap(r.center());
    f.frames(1);
    EXPECT_EQ(clicks, before + 1) << angle;
  }
}

TEST(Input, BackKeyReleaseIsSeenForOneFrame) {
  bv::test::SceneFixture f;
  int seen = 0;
  struct Watch : Controller {
    int* seen;
    void on_frame() override { *seen += scene().input().back_released() ? 1 : 0; }
  };
  auto n = f.add("n");
  // The pointer has no value until this assignment, so it must be set before the first frame runs
  // on_frame.
  static_cast<Watch&>(n->add_controller(std::make_unique<Watch>())).seen = &seen;
  f.scene.input().queue_back_key_release();
  f.frames(3);
  EXPECT_EQ(seen, 1);
}
