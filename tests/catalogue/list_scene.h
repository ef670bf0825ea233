#pragma once
// The game's real scene against a ListService: the splash screen out of the way, quick ads that
// find nothing unless a test says otherwise, and helpers to open the lists and read their tiles.
#include <chrono>
#include <algorithm>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "catalogue/list_service.h"
#include "engine/input.h"
#include "engine/node.h"
#include "shell/director.h"
#include "shell/game_scene.h"

namespace bv::test {

inline nlohmann::json list_settings(const ListService& service, const nlohmann::json& changes) {
  nlohmann::json all = {
      {"APILink", service.api_link()},
      {"ads.sim.google.interstitial.fill", 0},
      {"ads.sim.orvane.interstitial.fill", 0},
      {"ads.sim.google.interstitial.load_latency_s", 0.2},
      {"ads.sim.google.interstitial.close_delay_s", 0.5},
  };
  for (const auto& [key, value] : changes.items()) all[key] = value;
  return all;
}

struct ListScene : GameScene {
  explicit ListScene(const ListService& service, const nlohmann::json& changes = nlohmann::json::object(),
                     std::filesystem::path data_folder = {})
      : GameScene(list_settings(service, changes), std::move(data_folder)) {
    log.add_observer([this](engine::LogLevel, std::string_view line) {
      const std::lock_guard lock(lines_mutex);
      lines.emplace_back(line);
    });
    scene.find("UI/splashScreen")->hide();
    frames(1);
  }

  std::mutex lines_mutex;
  std::vector<std::string> lines;  // every log line, in order

  // The log lines that are exactly one of `wanted`, in the order they were written.
  std::vector<std::string> lines_among(const std::vector<std::string>& wanted) {
    const std::lock_guard lock(lines_mutex);
    std::vector<std::string> out;
    for (const auto& l : lines)
      if (std::find(wanted.begin(), wanted.end(), l) != wanted.end()) out.push_back(l);
    return out;
  }

  engine::Node& node(const std::string& path) { return *scene.find(path); }
  engine::Node& main_list() { return node("UI/mainLevel/listView/listCategory"); }
  engine::Node& sub_list() { return node("UI/subLevel/listView/listCategory"); }

  void open_main_list() { Director::Push(scene, {}, node("UI/mainLevel").weak_from_this(), false); }

  // Frames until `done`, pausing a little for the loopback service; false after `limit`.
  bool run_until(const std::function<bool()>& done, std::chrono::milliseconds limit = std::chrono::milliseconds(5000)) {
    const auto end = std::chrono::steady_clock::now() + limit;
    while (!done()) {
      if (std::chrono::steady_clock::now() > end) return false;
      frames(1);
      std::this_thread::sleep_for(std::chrono::microseconds(300));
    }
    return true;
  }
  void run_for(std::chrono::milliseconds span) { run_until([] { return false; }, span); }

  // The captions (main list) or "name N" labels (sub list) of the tiles, in order.
  static std::vector<std::string> labels(engine::Node& list, const char* child) {
    std::vector<std::string> out;
    for (const auto& tile : list.children()) {
      if (tile->destroying()) continue;
      if (const engine::Node* label = tile->find(child); label && label->text) out.push_back(label->text->text);
    }
    return out;
  }
  std::vector<std::string> main_tiles() { return labels(main_list(), "caption"); }
  std::vector<std::string> sub_tiles() { return labels(sub_list(), "name"); }

  void tap(engine::Node& target) {
    scene.tap(target.view_rect().center());
    frames(1);
  }
};

}  // namespace bv::test
