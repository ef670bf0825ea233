/*
 * Drives the director's stack of screens through pushes, pops and the back key, then checks which
 * screens are shown and how deep the stack is. Each table row pairs its steps with the expected
 * result, and one parameterised test runs them on a fresh ShellFixture. A push hides its first
 * node, which may be null, and shows its second; a pop undoes the latest push. Separate tests
 * cover a destroyed director, the game view's top edge and the enum name list.
 */
#include <gtest/gtest.h>

#include "shell/main_category.h"
#include "shell_fixture.h"

namespace bv::test {
namespace {

using NodePtr = std::shared_ptr<engine::Node>;

struct StackCase {
  const char* name;
  // Runs pushes and pops on the fixture.
  void (*steps)(ShellFixture&);
  // Expected shown flags of title, mainLevel, subLevel, playArea, popup afterwards.
  std::array<bool, 5> shown;
  // Expected size of both disableGO and enableGO, which must stay equally long for a pop to find
  // the two halves of one push.
  std::size_t depth;
};

void push(ShellFixture& f, const NodePtr& hide, const NodePtr& show, bool reset = false) { Director::Push(f.scene, hide, show, reset); }

// A screen that opens a pop-up over itself while it is being shown.
struct OpensPopupWhenShown : engine::Controller {
  NodePtr popup;
  // Runs while an outer Push is still showing this node, so the two pushes nest.
  void on_show() override { Director::Push(scene(), {}, popup, false); }
};

const StackCase kCases[] = {
    {"pop_with_nothing_pushed", [](ShellFixture& f) { Director::Pop(f.scene); }, {true, false, false, false, false}, 0},
    {"popup_over_a_screen_then_pop_hides_only_the_popup",
     [](ShellFixture& f) {
       // With nothing hidden by the push, the pop has no screen to bring back and title stays
       // shown throughout.
       push(f, nullptr, f.popup);
       Director::Pop(f.scene);
     },
     {true, false, false, false, false}, 0},
    {"reset_forgets_the_push",
     [](ShellFixture& f) {
       // The reset drops this very push as well, so the pop that follows finds nothing and
       // mainLevel stays.
       push(f, f.title, f.mainLevel, true);
       Director::Pop(f.scene);
     },
     {false, true, false, false, false}, 0},
    {"destroyed_screen_leaves_an_empty_entry",
     [](ShellFixture& f) {
       f.subLevel->destroy();
       // The frame carries the destruction out; the fixture's pointer still refers to the node, so
       // the push receives a screen that is already gone.
       f.frames(1);
       push(f, f.subLevel, f.playArea);
       Director::Pop(f.scene);
     },
     {true, false, false, false, false}, 0},
    {"three_pushes_three_backs_return_to_title_fourth_does_nothing",
     [](ShellFixture& f) {
       push(f, f.title, f.mainLevel);
       push(f, f.mainLevel, f.subLevel);
       push(f, f.subLevel, f.playArea);
       // One release more than there are pushes: the fourth meets an empty stack and must leave
       // title shown.
       for (int i = 0; i < 4; ++i) {
         f.scene.input().queue_back_key_release();
         f.frames(1);
       }
     },
     {true, false, false, false, false}, 0},
    {"popup_opened_while_a_screen_is_shown_pops_first",
     [](ShellFixture& f) {
       auto opener = std::make_unique<OpensPopupWhenShown>();
       opener->popup = f.popup;
       f.mainLevel->add_controller(std::move(opener));
       // The outer push has to be recorded before mainLevel is shown, or the pop-up's entry would
       // lie beneath it. One pop then closes the pop-up and leaves mainLevel with its own entry,
       // hence depth 1.
       push(f, f.title, f.mainLevel);
       Director::Pop(f.scene);
     },
     {false, true, false, false, false}, 1},
    {"back_key_closes_a_popup_at_once",
     [](ShellFixture& f) {
       push(f, f.title, f.mainLevel);
       push(f, nullptr, f.popup);
       f.scene.input().queue_back_key_release();
       // A single frame must be enough to close the pop-up, and mainLevel's own entry remains.
       f.frames(1);
     },
     {false, true, false, false, false}, 1},
};

class DirectorStack : public ::testing::TestWithParam<StackCase> {};

TEST_P(DirectorStack, EndsWithTheExpectedScreens) {
  ShellFixture f;
  f.frames(1);
  GetParam().steps(f);
  // The order must match the flags in StackCase::shown.
  const std::array<NodePtr, 5> nodes{f.title, f.mainLevel, f.subLevel, f.playArea, f.popup};
  for (std::size_t i = 0; i < nodes.size(); ++i) {
    // A destroyed screen has no visibility to compare, so its flag in the row is ignored.
    if (nodes[i]->destroying()) continue;
    EXPECT_EQ(nodes[i]->active(), GetParam().shown[i]) << nodes[i]->name();
  }
  EXPECT_EQ(f.director->disableGO.size(), GetParam().depth);
  EXPECT_EQ(f.director->enableGO.size(), GetParam().depth);
}

INSTANTIATE_TEST_SUITE_P(Cases, DirectorStack, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(DirectorStack, DestroyedDirectorLeavesNoHandlers) {
  {
    ShellFixture f;
    f.frames(1);
    EXPECT_EQ(session(f.scene).hooks.Push.size(), 1u);
    f.managers->destroy();
    f.frames(1);
    // The destroyed director must have taken its handler out of the session, which outlives it
    // here.
    EXPECT_TRUE(session(f.scene).hooks.Push.empty());
    Director::Pop(f.scene);  // must not reach the destroyed director
  }
}

TEST(DirectorGameView, ResizeLowersTheTopEdgeOnly) {
  ShellFixture f;
  auto view = engine::Node::make("view");
  view->rect.anchor_min = {0, 0};
  view->rect.anchor_max = {1, 1};
  view->rect.offset_min = {0, 0};
  view->rect.offset_max = {0, 0};
  f.director->gameView = view;
  // With anchors at 0 and 1 and zero offsets the view fills its parent, so an upper offset of -100
  // brings the top edge down by 100 and leaves the bottom where it was.
  f.director->ResizeGameView(100);
  EXPECT_FLOAT_EQ(view->rect.offset_max.x, 0);
  EXPECT_FLOAT_EQ(view->rect.offset_max.y, -100);
  EXPECT_FLOAT_EQ(view->rect.offset_min.y, 0);
}

TEST(DirectorEnumNames, MainCategoryHasTwentyNamesInOrder) {
  const auto names = Director::GetEnumNameList<MainCategory>();
  // Asserted first, since the indexed reads below need a filled list.
  ASSERT_EQ(names.size(), 20u);
  EXPECT_EQ(names.front(), "Actors");
  EXPECT_EQ(names[9], "Grography");
  EXPECT_EQ(names.back(), "WorldDiscovery");
}

}  // namespace
}  // namespace bv::test
