// Tiles made from a template of the real scene file, as the level lists will make them.
#include <gtest/gtest.h>

#include "engine/node.h"
#include "game_scene.h"

namespace bv::test {
namespace {

// Instantiates one hidden template twice under a list node of the loaded scene and checks that the
// copies are complete, visible, placed apart and independent in their captions. The screen holding
// the list is shown and the splash hidden first, and one frame runs before positions are read or
// taps sent.
TEST(SceneTemplates, TilesAreCopiesOfTheTemplateThatLiveInTheList) {
  GameScene g;
  g.scene.find("UI/splashScreen")->hide();
  g.scene.find("UI/mainLevel")->show();
  engine::Node* list = g.scene.find("UI/mainLevel/listView/listCategory");
  const engine::Node* prefab = g.scene.find("UI/mainLevel/categoryPrefab");
  ASSERT_NE(list, nullptr);
  ASSERT_NE(prefab, nullptr);

  engine::Node& first = g.scene.instantiate(*prefab, *list);
  engine::Node& second = g.scene.instantiate(*prefab, *list);
  g.frames(1);
  EXPECT_FALSE(prefab->active()) << "the template itself stays hidden";
  ASSERT_TRUE(first.visible() && second.visible());
  ASSERT_TRUE(first.raw_image && first.raw_image->texture);
  ASSERT_TRUE(first.button);
  ASSERT_TRUE(first.child(0) && first.child(0)->text) << "the caption is the first child";
  EXPECT_NE(first.view_rect().x, second.view_rect().x) << "the list lays the tiles out side by side";

  first.child(0)->text->text = "Animals";
  EXPECT_EQ(second.child(0)->text->text, "") << "each tile is a copy of its own";
  int clicks = 0;
  // Only the second tile gets a handler, so a count of 1 shows that the tap at its centre arrived
  // at that copy.
  const engine::Connection click = second.button->on_click.attach([&] { ++clicks; });
  g.scene.tap(second.view_rect().center());
  g.frames(1);
  EXPECT_EQ(clicks, 1);
}

}  // namespace
}  // namespace bv::test
