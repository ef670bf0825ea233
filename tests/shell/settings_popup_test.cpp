// The settings pop-up of the real scene file: its buttons, driven by taps on the virtual clock.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/node.h"
#include "game_scene.h"
#include "platform/device/url_opener.h"
#include "shell/director.h"
#include "shell/ui_manager.h"

namespace bv::test {
namespace {

// Opens the settings pop-up over the level list and checks what taps on its buttons cause. The
// fixture swaps the program launcher for one that stores its arguments, counts share events and
// gathers refusal warnings, so each effect can be read from a field. These recorders are in place
// before the pop-up is pushed, and the push comes after the level screen is up.
struct SettingsFixture : GameScene {
  std::vector<std::vector<std::string>> launched;
  std::vector<std::string> warnings;
  int shares = 0;
  engine::Connection share;
  engine::Node* popup = nullptr;

  explicit SettingsFixture(const nlohmann::json& overrides = nlohmann::json::object()) : GameScene(overrides) {
    // The line arrives as a view, so it is copied into a string to be kept; other levels and other
    // prefixes are dropped.
    log.add_observer([this](engine::LogLevel level, std::string_view line) {
      if (level == engine::LogLevel::warning && line.starts_with("OpenURL")) warnings.emplace_back(line);
    });
    scene.services().put<platform::UrlOpener>(std::make_shared<platform::UrlOpener>(log, [this](const std::vector<std::string>& argv) {
      launched.push_back(argv);
      return std::string();
    }));
    share = session(scene).hooks.Share.attach([this] { ++shares; });
    scene.find("UI/splashScreen")->hide();
    scene.find("UI/mainLevel")->show();
    frames(1);
    Director::Push(scene, {}, UIManager::Instance(scene)->Setting, false);
    popup = scene.find("UI/Setting");
    frames(2);
  }
  // Taps the button and lets its squash (0.25 s) end.
  void tap(const std::string& button) {
    // The name is a path below the panel, so "sound/soundButton" works as well as "rateButton"; it
    // must name an existing node.
    scene.tap(scene.find("UI/Setting/panel/" + button)->view_rect().center());
    frames(20);
  }
};

TEST(SettingsPopUp, EachButtonDoesItsOwnThing) {
  struct Case {
    const char* button;
    std::vector<std::vector<std::string>> launched;
    int shares;
    bool still_open;
  };
  const std::vector<Case> cases = {
      {"rateButton", {{"xdg-open", "https://brainvale.example/store"}}, 0, true},
      {"privacyButton", {{"xdg-open", "https://brainvale.example/privacy"}}, 0, true},
      {"shareButton", {}, 1, true},
      {"termsButton", {{"xdg-open", "https://brainvale.example/terms"}}, 0, true},
      {"closeButton", {}, 0, false},
  };
  for (const auto& c : cases) {
    // A fresh fixture per case starts with empty records and an open pop-up, so no case depends on
    // what an earlier tap left behind.
    SettingsFixture f;
    ASSERT_TRUE(f.popup->visible());
    f.tap(c.button);
    EXPECT_EQ(f.launched, c.launched) << c.button;
    EXPECT_EQ(f.shares, c.shares) << c.button;
    EXPECT_EQ(f.popup->visible(), c.still_open) << c.button;
    EXPECT_TRUE(f.scene.find("UI/mainLevel")->visible()) << c.button << ": the list below stays";
  }
}

TEST(SettingsPopUp, AddressesOtherThanHttpAndHttpsAreRefusedWithALogLine) {
  // The third address starts with https yet is refused too, so the scheme alone does not decide.
  SettingsFixture f({{"store_page", "file:///etc/passwd"},
                     {"privacy_policy", "javascript:alert(1)"},
                     {"terms_page", "https://example.org/ --help"}});
  f.tap("rateButton");
  f.tap("privacyButton");
  f.tap("termsButton");
  EXPECT_TRUE(f.launched.empty());
  // Stops on a wrong count, since the lines below index warnings 0 to 2, in the order of the taps.
  ASSERT_EQ(f.warnings.size(), 3u);
  EXPECT_NE(f.warnings[0].find("OpenURL : refused \"file:///etc/passwd\""), std::string::npos) << f.warnings[0];
  EXPECT_NE(f.warnings[1].find("OpenURL : refused \"javascript:alert(1)\""), std::string::npos) << f.warnings[1];
  EXPECT_NE(f.warnings[2].find("OpenURL : refused \"https://example.org/ --help\""), std::string::npos) << f.warnings[2];
}

TEST(SettingsPopUp, SoundSwitchTogglesAndTheTitleScreenShowsItToo) {
  SettingsFixture f;
  const auto icon = [&](const char* path) { return f.scene.find(path)->image->sprite->path; };
  EXPECT_EQ(icon("UI/Setting/panel/sound/soundButton/soundImg"), "Button/sound_on");
  f.tap("sound/soundButton");
  EXPECT_EQ(icon("UI/Setting/panel/sound/soundButton/soundImg"), "Button/sound_off");
  f.tap("closeButton");
  f.scene.find("UI/mainLevel")->hide();
  // The title screen is shown only after the switch was tapped in the pop-up, so its icon has to
  // come from the setting both share.
  f.scene.find("UI/mainScreen")->show();
  f.frames(1);
  EXPECT_EQ(icon("UI/mainScreen/soundButton/soundImg"), "Button/sound_off");
}

}  // namespace
}  // namespace bv::test
