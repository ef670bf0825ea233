// Keyboard focus: reading order, moving and pressing, keys of buttons, pop-ups that hold the
// focus and give it back, lists that scroll to the focused tile, and the ring's showing.
#include "engine/focus.h"

#include <gtest/gtest.h>

#include <map>

#include "scene_fixture.h"

using namespace bv::engine;

namespace {

struct FocusFixture : bv::test::SceneFixture {
  std::map<std::string, int> clicks;

  // A 100 x 80 button centred at `at` (view units from the view's centre, y up).
  std::shared_ptr<Node> button(const std::string& name, Vec2 at, Node* parent = nullptr, std::vector<std::string> keys = {}) {
    auto b = add(name, parent);
    b->rect.set_size({100, 80});
    b->rect.set_anchored_position(at);
    b->image.emplace();
    b->button.emplace().keys = std::move(keys);
    links += b->button->on_click.attach([this, name] { ++clicks[name]; });
    return b;
  }
  void key(const std::string& name) {
    scene.input().queue_key(name);
    frames(1);
  }
  [[nodiscard]] std::string focused() {
    const Node* n = scene.input().focus().ring();
    return n ? n->name() : "none";
  }
  [[nodiscard]] std::vector<std::string> order() {
    std::vector<std::string> names;
    for (const Node* n : focus_order(scene.root())) names.push_back(n->name());
    return names;
  }
};

// A header row, a 2 x 2 grid slightly uneven (a row's centres differ by less than half a
// button) and a wide button at the bottom, added out of order.
void screen(FocusFixture& f) {
  f.button("bottom", {0, -400});
  f.button("d", {150, -2});
  f.button("c", {-150, 6});
  f.button("b", {150, 200});
  f.button("a", {-150, 195});
  f.button("back", {-300, 560});
  f.button("coins", {0, 562});
  f.frames(1);
}

TEST(Focus, ButtonsAreTakenInReadingOrder) {
  FocusFixture f;
  screen(f);
  EXPECT_EQ(f.order(), (std::vector<std::string>{"back", "coins", "a", "b", "c", "d", "bottom"}));
}

TEST(Focus, KeysMoveTheFocusInReadingOrderAndByRows) {
  struct Case {
    std::vector<std::string> keys;
    std::string focused;
  };
  const Case cases[] = {
      {{"tab"}, "back"},  // the first key shows the ring on the first button
      {{"shift+tab"}, "bottom"},
      {{"tab", "tab", "tab"}, "a"},
      {{"tab", "shift+tab"}, "bottom"},  // wraps
      {{"tab", "left"}, "bottom"},
      {{"tab", "right", "right"}, "a"},
      {{"tab", "down"}, "a"},  // from the top row to the nearest of the next
      {{"tab", "tab", "down", "down"}, "c"},  // level with both: the left one
      {{"tab", "tab", "down", "down", "down", "down"}, "bottom"},  // the last row keeps it
      {{"shift+tab", "up", "up"}, "a"},
      {{"tab", "up"}, "back"},
  };
  for (const auto& c : cases) {
    FocusFixture f;
    screen(f);
    std::string pressed;
    for (const auto& k : c.keys) {
      f.key(k);
      pressed += k + " ";
    }
    EXPECT_EQ(f.focused(), c.focused) << pressed;
    EXPECT_TRUE(f.clicks.empty()) << pressed;
  }
}

TEST(Focus, EnterAndSpacePressTheFocusedButtonAndButtonKeysPressTheirsWhereverTheFocusIs) {
  FocusFixture f;
  screen(f);
  f.button("bomb", {-200, -550}, nullptr, {"b", "ctrl+b"});
  f.frames(1);
  f.key("enter");  // nothing focused yet: the key only shows the ring, on the first button
  EXPECT_TRUE(f.clicks.empty());
  EXPECT_EQ(f.focused(), "back");
  f.key("enter");
  f.key("space");
  EXPECT_EQ(f.clicks["back"], 2);
  f.key("b");
  f.key("ctrl+b");
  f.key("p");  // no button has it
  EXPECT_EQ(f.clicks["bomb"], 2);
  EXPECT_EQ(f.focused(), "back");
}

TEST(Focus, ButtonsThatCannotBePressedAreSkippedAndTheirKeysDoNothing) {
  FocusFixture f;
  auto a = f.button("a", {0, 200}, nullptr, {"1"});
  auto b = f.button("b", {0, 0}, nullptr, {"2"});
  auto c = f.button("c", {0, -200}, nullptr, {"3"});
  a->button->interactable = false;
  b->scale = {0, 0, 0};
  f.frames(1);
  EXPECT_EQ(f.order(), std::vector<std::string>{"c"});
  f.key("1");
  f.key("2");
  EXPECT_TRUE(f.clicks.empty());
  f.key("3");
  EXPECT_EQ(f.clicks["c"], 1);
}

TEST(Focus, APopUpHoldsTheFocusWhileShownAndGivesItBack) {
  FocusFixture f;
  screen(f);
  f.key("tab");
  f.key("tab");
  f.key("tab");
  ASSERT_EQ(f.focused(), "a");
  auto popup = f.add("popup");
  popup->rect.anchor_min = {0, 0};
  popup->rect.anchor_max = {1, 1};
  popup->rect.offset_min = popup->rect.offset_max = {0, 0};
  popup->image.emplace();  // the dim takes every touch
  f.button("ok", {0, 0}, popup.get());
  f.button("close", {200, 300}, popup.get(), {"b"});
  f.frames(1);
  EXPECT_EQ(f.focused(), "close");
  EXPECT_EQ(f.order(), (std::vector<std::string>{"close", "ok"}));
  for (const char* k : {"tab", "tab", "tab", "down", "shift+tab"}) {
    f.key(k);
    EXPECT_TRUE(f.focused() == "ok" || f.focused() == "close") << k << " left the pop-up for " << f.focused();
  }
  popup->hide();
  f.frames(1);
  EXPECT_EQ(f.focused(), "a");
}

TEST(Focus, AFocusedButtonThatIsHiddenHandsTheFocusOnAndOneThatWaitsKeepsIt) {
  FocusFixture f;
  screen(f);
  f.key("tab");
  f.key("tab");
  f.key("tab");
  Node* a = f.scene.find("a");
  a->button->interactable = false;  // judged: it waits with the ring
  f.frames(3);
  EXPECT_EQ(f.focused(), "a");
  f.key("enter");
  EXPECT_EQ(f.clicks["a"], 0);
  f.key("tab");  // moves on from where it is
  EXPECT_EQ(f.focused(), "b");
  f.scene.find("b")->hide();
  f.frames(1);
  EXPECT_EQ(f.focused(), "back");
}

TEST(Focus, APointerPressHidesTheRingUntilTheNextKey) {
  FocusFixture f;
  screen(f);
  f.key("tab");
  f.key("tab");
  f.scene.tap({0, 0});
  f.frames(1);
  EXPECT_EQ(f.focused(), "none");
  f.key("tab");
  EXPECT_EQ(f.focused(), "coins") << "the next key shows the ring where it was";
  f.key("tab");
  EXPECT_EQ(f.focused(), "a");
}

TEST(Focus, TabReachesATileScrolledOutOfItsListAndScrollsItIn) {
  FocusFixture f;
  auto viewport = f.add("list");
  viewport->rect.set_size({400, 300});
  viewport->scroll.emplace();
  auto content = f.add("content", viewport.get());
  content->rect.anchor_min = {0, 1};
  content->rect.anchor_max = {1, 1};
  content->rect.pivot = {0.5f, 1};
  content->rect.offset_min = content->rect.offset_max = {0, 0};
  content->layout.emplace().spacing = 20;
  for (int i = 0; i < 8; ++i) f.button("tile" + std::to_string(i), {0, 0}, content.get());
  f.button("below", {0, -500});
  f.frames(1);
  EXPECT_EQ(f.order(), (std::vector<std::string>{"tile0", "tile1", "tile2", "tile3", "tile4", "tile5", "tile6", "tile7", "below"}));
  for (int i = 0; i < 8; ++i) f.key("tab");
  EXPECT_EQ(f.focused(), "tile7");
  const Rect shown = viewport->view_rect(), tile = f.scene.find("list/content/tile7")->view_rect();
  EXPECT_GE(tile.y, shown.y);
  EXPECT_LE(tile.y + tile.h, shown.y + shown.h);
  f.key("enter");
  EXPECT_EQ(f.clicks["tile7"], 1);
  f.key("tab");
  f.key("tab");
  EXPECT_EQ(f.focused(), "tile0");
  EXPECT_EQ(viewport->scroll->offset, 0);
}

}  // namespace
