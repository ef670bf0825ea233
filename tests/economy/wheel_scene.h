#pragma once
// The game's real scene on the main level list, against a ListService, with helpers to open the
// two wheels and the collection pop-up as the game does and to read what they show.
#include <string>

#include "catalogue/list_scene.h"
#include "economy/collect_pop_up.h"
#include "economy/counter_panels.h"
#include "service/pp_manager.h"

namespace bv::test {

struct WheelScene : ListScene {
  static constexpr const char* kDaily = "UI/DailySpin";
  static constexpr const char* kVip = "UI/VipSpin";
  static constexpr const char* kCollect = "UI/CollectPopUP";

  explicit WheelScene(const ListService& service) : ListScene(service, no_ads()) {
    open_main_list();
    frames(2);
  }
  // No interstitial or banner comes to stand in front of the pop-ups.
  static nlohmann::json no_ads() {
    return {{"ads.sim.google.banner.fill", 0.0}, {"ads.sim.google.interstitial.load_latency_s", 0.0},
            {"ads.sim.orvane.interstitial.load_latency_s", 0.0}};
  }

  void wait(double seconds) { frames(static_cast<int>(seconds * 60 + 0.5)); }
  void back_key_release() {
    scene.input().queue_back_key_release();
    frames(1);
  }
  bool shown(const std::string& path) { return node(path).visible(); }
  float angle(const char* wheel) { return node(std::string(wheel) + (wheel == kVip ? "/panel/spin" : "/spin")).rotation.z; }

  // Opens a wheel over the list, as the list does, and lets its opening animation end.
  void open_wheel(const char* wheel) {
    Director::Push(scene, {}, node(wheel).weak_from_this(), false);
    wait(0.6);
  }
  void press_daily_spin() { tap(node(std::string(kDaily) + "/spinButton")); }
  void press_vip_spin() { tap(node(std::string(kVip) + "/panel/spinButton")); }
  bool vip_button_on() { return node(std::string(kVip) + "/panel/spinButton").button->interactable; }
  std::string vip_label() { return node(std::string(kVip) + "/panel/timerText").text->text; }
  bool vip_label_shown() { return node(std::string(kVip) + "/panel/timerText").active(); }

  // The prize pictures of the collection pop-up that are shown, as "kind:amount".
  std::vector<std::string> prizes_shown() {
    std::vector<std::string> out;
    for (const auto& entry : node(std::string(kCollect) + "/panel/prizes").children())
      if (entry->active()) out.push_back(entry->name() + ":" + entry->child(0)->child(0)->text->text);
    return out;
  }
  void claim() { tap(node(std::string(kCollect) + "/panel/claim")); }

  void set_counter(const char* key, int value) { PPManager::Store(scene)->set_int(key, value); }
  int counter(const char* key) { return PPManager::Store(scene)->get_int(key, -1); }
  engine::Prefs& store() { return *PPManager::Store(scene); }
};

}  // namespace bv::test
