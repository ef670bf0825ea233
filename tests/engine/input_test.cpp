#include "engine/input.h"

#include <gtest/gtest.h>

#include "scene_fixture.h"

using namespace bv::engine;

namespace {
std::shared_ptr<Node> button_at(bv::test::SceneFixture& f, const std::string& name, Vec2 pos, int* clicks) {
  auto b = f.add(name);
  b->rect.set_size({200, 100});
  b->rect.set_anchored_position(pos);
  b->image.emplace();
  b->button.emplace();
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
  std::shared_ptr<Node> cover;
  const Case cases[] = {
      {"zero scale", [&] { b->scale = {0, 0, 0}; }, [&] { b->scale = {1, 1, 1}; }},
      {"hidden", [&] { b->hide(); }, [&] { b->show(); }},
      {"not interactable", [&] { b->button->interactable = false; }, [&] { b->button->interactable = true; }},
      {"covered by a picture",
       [&] {
         cover = f.add("cover");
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
  f.scene.tap({360, 640 + 90});
  f.frames(1);
  EXPECT_EQ(clicks, 1);
  f.scene.tap({360 + 90, 640});
  f.frames(1);
  EXPECT_EQ(clicks, 1);
}

TEST(Input, BackKeyReleaseIsSeenForOneFrame) {
  bv::test::SceneFixture f;
  int seen = 0;
  struct Watch : Controller {
    int* seen;
    void on_frame() override { *seen += scene().input().back_released() ? 1 : 0; }
  };
  auto n = f.add("n");
  static_cast<Watch&>(n->add_controller(std::make_unique<Watch>())).seen = &seen;
  f.scene.input().queue_back_key_release();
  f.frames(3);
  EXPECT_EQ(seen, 1);
}
