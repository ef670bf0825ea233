#pragma once
// What the desktop's simulated ad networks share: the always-shown node whose routines time
// their loads, the house ad card and banner they show, and their settings.
#include <functional>
#include <memory>
#include <string>

#include "ads/simulated/house_ad_card.h"
#include "ads/simulated/simulated_settings.h"
#include "engine/fields.h"

namespace bv::ads {

// One loaded-or-not ad; shared with the routine that loads it, which ends quietly once the ad
// is gone.
struct AdSlot {
  bool alive = true;
  bool loaded = false;
  std::uint64_t loads = 0;  // the latest load; an older one that finishes late is ignored
};

class SimulatedNetwork {
 public:
  SimulatedNetwork(std::string name, engine::NodeRef host, engine::NodeRef card, engine::NodeRef banner,
                   SimulatedNetworkSettings settings);

  [[nodiscard]] const std::string& name() const { return name_; }
  [[nodiscard]] const SimulatedNetworkSettings& settings() const { return settings_; }
  // The card when it is free to show an ad; null while one is up (never an ad over an ad).
  [[nodiscard]] HouseAdCard* free_card() const;
  [[nodiscard]] engine::NodeRef banner() const { return banner_; }

  // Loads `slot` after the kind's latency; `done(filled)` runs on the frame thread unless the slot
  // was dropped or loaded again meanwhile. Whether it fills is drawn from the scene's random source.
  void load(const std::shared_ptr<AdSlot>& slot, const SimulatedKind& kind, std::function<void(bool filled)> done);
  // Draws a chance (0 to 1) from the scene's random source.
  [[nodiscard]] bool chance(double probability) const;
  // Runs `work` on the frame thread at the start of the next frame.
  void post(std::function<void()> work) const;

 private:
  std::string name_;
  engine::NodeRef host_;
  engine::NodeRef card_;
  engine::NodeRef banner_;
  SimulatedNetworkSettings settings_;
};

}  // namespace bv::ads
