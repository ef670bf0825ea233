// A window on the game's own scene showing a rewarded house ad card over the still main level
// list, for measuring the CPU a window uses while an ad counts down:
//   window_process --ready OnOrvaneAdsDidStart --still 3 -- window_ad_card [software|accelerated]
// It logs the ad's lines to standard error and runs until closed (SIGTERM closes it too).
#include <filesystem>
#include <iostream>

#include "ads/ads_manager.h"
#include "app/game_controllers.h"
#include "engine/prefs.h"
#include "engine/scene_loader.h"
#include "frontend/sdl/window.h"
#include "platform/files/sprite_files.h"
#include "platform/settings/settings.h"

using namespace bv;

int main(int argc, char** argv) {
  frontend::sdl::WindowOptions options;
  if (argc > 1) {
    const auto choice = frontend::sdl::parse_renderer_choice(argv[1]);
    if (!choice) {
      std::cerr << "usage: window_ad_card [software|accelerated]\n";
      return 2;
    }
    options.renderer = *choice;
  }
  const std::filesystem::path root(BV_SOURCE_ROOT);
  engine::Log log;
  log.set_stderr_level(engine::LogLevel::debug);  // the bench waits for the ad network's debug line
  engine::Scene scene(log, platform::sprite_files(root / "assets" / "sprites", log));
  auto settings = std::make_shared<platform::Settings>(platform::Settings::load(root / "config" / "settings.json"));
  settings->set("APILink", "http://127.0.0.1:9/api/");
  scene.services().put<platform::Settings>(settings);
  scene.services().put<engine::Prefs>(std::make_shared<engine::Prefs>(":memory:", log));
  engine::load_scene(scene, app::game_controllers(), nullptr, (root / "assets" / "scene" / "main.json").string());
  scene.find("UI/splashScreen")->hide();
  scene.find("UI/mainLevel")->show();
  bool asked = false;
  engine::Flows asker;
  const engine::Connection ask = scene.before_frame.attach([&] {
    if (asked || scene.clock().now() < 0.5) return;
    asked = true;
    AdsManager::Rewarded(scene, AdsEnum::ORVANE, asker, [&log](AdStatus status) { log.info("Outcome : " + name_of(status)); });
  });
  return frontend::sdl::run_window(scene, options, log);
}
