// Toasts and the connectivity indicator in the real scene file, on the virtual clock.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/node.h"
#include "game_scene.h"
#include "platform/net/reachability.h"
#include "platform/toast/scene_toasts.h"
#include "shell/internet_check.h"
#include "shell/show_toast.h"

namespace bv::test {
namespace {

// Records what reaches the platform, then shows it as the desktop does.
struct RecordingToasts : platform::Toasts {
  // Does the actual display; show hands each text on to it after recording.
  platform::SceneToasts shown;
  std::vector<std::string> texts;
  explicit RecordingToasts(engine::Scene& scene) : shown(scene, "Toast/message") {}
  void show(const std::string& text) override {
    texts.push_back(text);
    shown.show(text);
  }
};

struct ToastFixture : GameScene {
  // GameScene, as the base, is constructed first, so scene is ready for this initializer and the
  // next.
  std::shared_ptr<RecordingToasts> toasts = std::make_shared<RecordingToasts>(scene);
  engine::Node* message = scene.find("Toast/message");
  ToastFixture() {
    scene.services().put<platform::Toasts>(toasts);
    frames(1);
  }
  std::string text() const { return scene.find("Toast/message/text")->text->text; }
  void advance(double seconds) { frames(static_cast<int>(seconds / kStep + 0.5)); }
};

TEST(Toasts, EveryTextTheGameRaisesReachesTheToastService) {
  // The question modes, the purchase pop-up and the rewarded-ad sequence.
  const std::vector<std::string> raised = {"You don't have a Life", "You don't have enough Coin.", "FB_DONE",
                                           "FB_FAILED", "ORVANE_SKIP"};
  ToastFixture f;
  for (const auto& text : raised) {
    ShowToast::Toast(f.scene)(text);
    // No frame runs between the call and these checks: the toast must be up at once, also when it
    // replaces the one before.
    EXPECT_TRUE(f.message->visible()) << text;
    EXPECT_EQ(f.text(), text);
  }
  EXPECT_EQ(f.toasts->texts, raised);
}

TEST(Toasts, ANewerToastReplacesTheShownOneAndHasItsOwnTwoSeconds) {
  ToastFixture f;
  ShowToast::Toast(f.scene)("You don't have a Life");
  f.advance(1.5);
  ShowToast::Toast(f.scene)("You don't have enough Coin.");
  EXPECT_EQ(f.text(), "You don't have enough Coin.");
  f.advance(1.0);  // the first toast's two seconds are over, the second's are not
  EXPECT_TRUE(f.message->visible());
  // The newer toast has now had 1.0 + 1.1 = 2.1 s, just beyond its two.
  f.advance(1.1);
  EXPECT_FALSE(f.message->visible());
}

TEST(Toasts, WithoutAToastServiceAToastIsDroppedQuietly) {
  // A plain GameScene, because ToastFixture would register a toast service.
  GameScene g;
  g.frames(1);
  ShowToast::Toast(g.scene)("You don't have a Life");
  g.frames(1);
  EXPECT_FALSE(g.scene.find("Toast/message")->visible());
}

// Gives the answer set in its field and counts the questions, so a test can tell in which frame a
// check took place.
struct CountingReachability : platform::Reachability {
  bool answer = true;
  int asked = 0;
  bool reachable() override {
    ++asked;
    return answer;
  }
};

struct ConnectivityFixture : GameScene {
  std::shared_ptr<CountingReachability> network = std::make_shared<CountingReachability>();
  engine::Node* indicator = scene.find("UI/internetCheck/internetImg");
  ConnectivityFixture() { scene.services().put<platform::Reachability>(network); }
  // Takes the step length from the test, which can so pick one that sums exactly.
  void frame(double dt) { scene.frame(dt); }
};

// The check needs a timer above 1.0 s, not equal to it. Four steps reach 1.0 and ask nothing; the
// fifth makes 1.25, asks once and sets the timer back to 0, so the next question takes five more
// steps.
TEST(Connectivity, AFrameThatBringsTheTimerToExactlyTheWaitDoesNotCheck) {
  ConnectivityFixture f;
  for (int i = 0; i < 4; ++i) f.frame(0.25);  // 0.25 sums exactly: the timer is 1.0
  EXPECT_EQ(f.network->asked, 0);
  EXPECT_FALSE(InternetCheck::isInternet(f.scene)) << "false until the first check";
  f.frame(0.25);
  EXPECT_EQ(f.network->asked, 1);
  EXPECT_TRUE(InternetCheck::isInternet(f.scene));
  for (int i = 0; i < 4; ++i) f.frame(0.25);  // the timer starts again from 0
  EXPECT_EQ(f.network->asked, 1);
  f.frame(0.25);
  EXPECT_EQ(f.network->asked, 2);
}

TEST(Connectivity, ForcedAnswersShowAndHideTheIndicator) {
  ConnectivityFixture f;
  // Offline, online, offline covers the change in both directions.
  for (const bool online : {false, true, false}) {
    auto forced = platform::make_reachability(online ? "online" : "offline");
    ASSERT_TRUE(forced);
    // Replaces the service of the pass before, so the next check gets the new answer.
    f.scene.services().put<platform::Reachability>(std::shared_ptr<platform::Reachability>(std::move(*forced)));
    // One frame of 0.6 s stays under the wait; the second brings 1.2 s and triggers the check. The
    // timer then restarts, so each pass needs both frames.
    f.frame(0.6);
    f.frame(0.6);
    EXPECT_EQ(InternetCheck::isInternet(f.scene), online);
    EXPECT_EQ(f.indicator->active(), !online) << (online ? "online" : "offline");
  }
  EXPECT_FALSE(platform::make_reachability("sometimes")) << "an unknown setting is refused";
}

}  // namespace
}  // namespace bv::test
