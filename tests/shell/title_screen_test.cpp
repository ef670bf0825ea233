// The title screen of the real scene file, driven by taps and frames on the virtual clock.
#include <gtest/gtest.h>

#include <algorithm>

#include "app/game_controllers.h"
#include "engine/input.h"
#include "engine/node.h"
#include "engine/scene.h"
#include "engine/prefs.h"
#include "engine/scene_loader.h"
#include "frontend/headless/recording_audio.h"
#include "platform/files/sprite_files.h"
#include "platform/http/curl_http_client.h"
#include "platform/settings/settings.h"
#include "shell/director.h"

namespace bv::test {
namespace {

// Loads the real scene with recorded audio and checks the title screen's intro, sound switch and
// animated light by counting frames of 1/60 s. The fixture registers the services, loads the
// scene, then swaps the splash for the title screen. Time moves only when a test runs frames, so
// the timings are counted and not waited for; taps go to a node's centre, and clicks are counted
// in the audio journal.
const std::filesystem::path kAssets = std::filesystem::path(BV_SOURCE_ROOT) / "assets";

struct TitleFixture {
  static constexpr double kStep = 1.0 / 60.0;
  engine::Log log;
  std::shared_ptr<frontend::headless::RecordingAudio> audio = std::make_shared<frontend::headless::RecordingAudio>(kAssets);
  std::shared_ptr<platform::HttpClient> http = platform::make_curl_http_client({});
  engine::Scene scene{log, platform::sprite_files(kAssets / "sprites", log)};
  engine::Node* title = nullptr;
  engine::Node* play = nullptr;

  TitleFixture() {
    log.set_stderr_level(engine::LogLevel::error);
    // The API base is a loopback address, so requests built on it stay on this machine.
    auto settings = std::make_shared<platform::Settings>(nlohmann::json{{"APILink", "http://127.0.0.1:9/api/"}});
    scene.services().put<platform::Settings>(settings);
    scene.services().put<platform::HttpClient>(http);
    scene.services().put<engine::Prefs>(std::make_shared<engine::Prefs>(":memory:", log));
    scene.services().put<engine::Audio>(audio);
    scene.before_frame.attach([this] { http->poll(); });
    const auto registry = app::game_controllers();
    // Runs after the services are in place, so whatever the load creates can look them up. The
    // loader gets a plain audio pointer; the fixture keeps its share of the ownership.
    engine::SceneLoader(scene, registry, audio.get()).load_file((kAssets / "scene" / "main.json").string());
    scene.find("UI/splashScreen")->hide();
    title = scene.find("UI/mainScreen");
    play = scene.find("UI/mainScreen/playbtn");
    title->show();
  }
  ~TitleFixture() {
    // Push and Pop belong to the class, not to a scene, so handlers left in them would carry over
    // to the next fixture in the same process.
    Director::Push.clear();
    Director::Pop.clear();
  }
  void frames(int n) {
    for (int i = 0; i < n; ++i) scene.frame(kStep);
  }
  // True only if play itself is the node hit at its centre; another node taking the hit gives
  // false.
  bool play_pressable() { return engine::hit_test(scene.root(), play->view_rect().center()) == play; }
  std::size_t clicks() const {
    return static_cast<std::size_t>(std::count_if(audio->journal().begin(), audio->journal().end(),
                                                  [](const auto& r) { return r.clip == "sounds/button_click"; }));
  }
  void tap(const char* path) {
    scene.tap(scene.find(path)->view_rect().center());
    frames(1);
  }
};

TEST(TitleScreen, PlayCannotBePressedBeforeItHasGrown) {
  TitleFixture f;
  // The intro's first frame is the one that shows the screen; the button grows from 2.6 s.
  f.frames(1);
  // 2.6 s is 156 frames. The checks run after frames 1 to 155, the last at about 2.58 s, just
  // before the growth.
  for (int frame = 1; frame < 156; ++frame) {
    ASSERT_FLOAT_EQ(f.play->scale.x, 0) << "frame " << frame;
    ASSERT_FALSE(f.play_pressable());
    f.frames(1);
  }
  f.frames(40);
  EXPECT_FLOAT_EQ(f.play->scale.x, 1);
  ASSERT_TRUE(f.play_pressable());
  f.tap("UI/mainScreen/playbtn");
  EXPECT_TRUE(f.title->active()) << "the push waits for the button animation";
  f.frames(15);
  EXPECT_FALSE(f.title->active());
  EXPECT_TRUE(f.scene.find("UI/mainLevel")->active());
  EXPECT_EQ(f.clicks(), 1u);
}

TEST(TitleScreen, SoundTwiceReturnsAndEachClickFollowsTheOldSetting) {
  TitleFixture f;
  f.frames(2);
  const auto icon = [&] { return f.scene.find("UI/mainScreen/soundButton/soundImg")->image->sprite->path; };
  EXPECT_EQ(icon(), "Button/sound_on");
  f.tap("UI/mainScreen/soundButton");
  f.frames(20);
  EXPECT_EQ(icon(), "Button/sound_off");
  f.tap("UI/mainScreen/soundButton");
  f.frames(20);
  EXPECT_EQ(icon(), "Button/sound_on");
  // The first press clicked while sound was on; the second was silent, sound being off then.
  EXPECT_EQ(f.clicks(), 1u);
}

TEST(TitleScreen, LightCyclesThroughSixPicturesEveryTenthOfASecond) {
  TitleFixture f;
  f.frames(2);
  const auto light = [&] { return f.scene.find("UI/mainScreen/title/titleLight")->image->sprite->path; };
  std::vector<std::string> seen;
  // 72 frames are 1.2 s, time for twelve pictures of six frames each. Only changes are stored, so
  // a picture that stays adds one entry.
  for (int i = 0; i < 72; ++i) {
    f.frames(1);
    if (seen.empty() || seen.back() != light()) seen.push_back(light());
  }
  ASSERT_GE(seen.size(), 12u);
  // The index 0 to 5 gives pictures 1 to 6, and 6 gives 1 again, so twelve entries cover two full
  // rounds.
  for (std::size_t i = 0; i < 12; ++i)
    EXPECT_EQ(seen[i], "main_screen/title/round/round_" + std::to_string(i % 6 + 1)) << i;
}

}  // namespace
}  // namespace bv::test
