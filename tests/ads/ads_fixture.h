#pragma once
// The game's real scene with its ad layer and simulated networks, the splash screen out of the
// way, and helpers that record outcomes with the thread they arrived on.
#include <chrono>
#include <functional>
#include <thread>
#include <vector>

#include "ads/ads_manager.h"
#include "ads/simulated/house_ad_card.h"
#include "engine/input.h"
#include "engine/node.h"
#include "shell/game_scene.h"

namespace bv::test {

// Quick loads, full fill, short cards: what most cases want; a case changes what it tests.
inline nlohmann::json ad_settings(const nlohmann::json& changes) {
  nlohmann::json all = {
      {"ads.sim.google.banner.load_latency_s", 0.2},
      {"ads.sim.google.interstitial.load_latency_s", 0.2},
      {"ads.sim.google.rewarded.load_latency_s", 0.2},
      {"ads.sim.orvane.interstitial.load_latency_s", 0.2},
      {"ads.sim.orvane.rewarded.load_latency_s", 0.2},
      {"ads.sim.google.interstitial.close_delay_s", 0.5},
      {"ads.sim.google.rewarded.close_delay_s", 0.5},
      {"ads.sim.orvane.interstitial.close_delay_s", 0.5},
      {"ads.sim.google.rewarded.length_s", 1.0},
      {"ads.sim.orvane.rewarded.length_s", 1.0},
  };
  for (const auto& [key, value] : changes.items()) all[key] = value;
  return all;
}

struct Outcome {
  AdStatus status;
  std::thread::id thread;
  int frame;
  bool rewarded_flag = false;  // the reward flag when the outcome came
};

struct AdsScene : GameScene {
  int frame = 0;
  std::vector<Outcome> outcomes;
  engine::Flows asker;  // the test's own requests, which the dispatcher answers through

  explicit AdsScene(const nlohmann::json& changes = nlohmann::json::object()) : GameScene(ad_settings(changes)) {
    scene.find("UI/splashScreen")->hide();
    step(1);  // the dispatcher's first frame starts the networks
  }
  void step(int n) {
    for (int i = 0; i < n; ++i) {
      ++frame;
      scene.frame(kStep);
    }
  }
  // Frames until `done`, pausing a little: the Google network's events cross a thread.
  bool step_until(const std::function<bool()>& done, std::chrono::milliseconds limit = std::chrono::milliseconds(3000)) {
    const auto end = std::chrono::steady_clock::now() + limit;
    while (!done()) {
      if (std::chrono::steady_clock::now() > end) return false;
      step(1);
      std::this_thread::sleep_for(std::chrono::microseconds(300));
    }
    return true;
  }
  // Lets the networks' first loads finish.
  void settle() { step_until([] { return false; }, std::chrono::milliseconds(150)); }
  AdsManager::Close record() {
    return [this](AdStatus status) {
      outcomes.push_back({status, std::this_thread::get_id(), frame, AdsManager::isRewarded(scene)});
    };
  }
  engine::Node& overlay() { return *scene.find("Ads/adLoaded"); }
  engine::Node& card_node() { return *scene.find("Ads/adCard"); }
  engine::Node& content() { return *scene.find("UI"); }
  // Taps a node at its centre, as a player would.
  void tap(const char* path) {
    scene.tap(scene.find(path)->view_rect().center());
    step(1);
  }
};

}  // namespace bv::test
