/*
 * Fixes the order in which controllers hear that their node was created, shown, given its first
 * frame, hidden and destroyed, and how nodes are found by path. The recorders of a test append
 * tagged events to one shared vector, so its contents show the order across nodes as well as
 * within one. Clearing the vector between steps leaves just the events of the next step to
 * compare.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "scene_fixture.h"

using namespace bv::engine;

namespace {
struct Recorder : Controller {
  std::vector<std::string>* log;
  std::string tag;
  void on_create() override { log->push_back(tag + ".create"); }
  void on_show() override { log->push_back(tag + ".show"); }
  void on_first_frame() override { log->push_back(tag + ".first"); }
  void on_hide() override { log->push_back(tag + ".hide"); }
  void on_destroy() override { log->push_back(tag + ".destroy"); }
};

Recorder& record(Node& n, std::vector<std::string>& log, std::string tag) {
  auto r = std::make_unique<Recorder>();
  // Both fields are set before the node takes the controller: on a node already shown, on_create
  // and on_show run during the adding and write through this pointer.
  r->log = &log;
  r->tag = std::move(tag);
  return static_cast<Recorder&>(n.add_controller(std::move(r)));
}
}  // namespace

TEST(Lifecycle, ShownParentFirstHiddenChildrenLastToFirstThenParent) {
  bv::test::SceneFixture f;
  std::vector<std::string> log;
  auto screen = Node::make("screen");
  auto a = Node::make("a");
  auto b = Node::make("b");
  record(*screen, log, "screen");
  record(*a, log, "a");
  record(*b, log, "b");
  screen->add(a);
  screen->add(b);
  // Switched off before it joins the root, so that adding the tree shows nothing.
  screen->set_active(false);
  f.scene.root().add(screen);
  EXPECT_TRUE(log.empty());  // not shown yet: not even created

  screen->show();
  EXPECT_EQ(log, (std::vector<std::string>{"screen.create", "screen.show", "a.create", "a.show", "b.create", "b.show"}));
  log.clear();
  f.frames(2);
  // Two frames run, yet each controller reports its first frame once.
  EXPECT_EQ(log, (std::vector<std::string>{"screen.first", "a.first", "b.first"}));
  log.clear();
  screen->hide();
  EXPECT_EQ(log, (std::vector<std::string>{"b.hide", "a.hide", "screen.hide"}));
  // Hiding a parent leaves the child's own active flag alone. That flag is why showing the parent
  // again brings the child back without a call on it.
  EXPECT_FALSE(a->visible());
  EXPECT_TRUE(a->active());
  log.clear();
  screen->show();
  EXPECT_EQ(log, (std::vector<std::string>{"screen.show", "a.show", "b.show"}));  // created once only
}

TEST(Lifecycle, DestroyIsAppliedAfterTheFrame) {
  bv::test::SceneFixture f;
  std::vector<std::string> log;
  auto n = f.add("n");
  record(*n, log, "n");
  // Drops the create and show events that adding the recorder to a shown node has already logged.
  log.clear();
  n->destroy();
  EXPECT_NE(f.scene.find("n"), nullptr);
  f.frames(1);
  EXPECT_EQ(f.scene.find("n"), nullptr);
  // The node still takes part in the frame after destroy(), so its first frame comes before the
  // hide and destroy events.
  EXPECT_EQ(log, (std::vector<std::string>{"n.first", "n.hide", "n.destroy"}));
}

TEST(Lifecycle, PathsNameNodesBelowTheRoot) {
  bv::test::SceneFixture f;
  auto ui = f.add("UI");
  auto screen = f.add("mainScreen", ui.get());
  auto play = f.add("playbtn", screen.get());
  EXPECT_EQ(play->path(), "UI/mainScreen/playbtn");
  EXPECT_EQ(f.scene.find("UI/mainScreen/playbtn"), play.get());
  // A path that matches only in part gives null, not the deepest node reached.
  EXPECT_EQ(f.scene.find("UI/nothing"), nullptr);
}
