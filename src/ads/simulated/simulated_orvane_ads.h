#pragma once
// The desktop's stand-in for the second ad network's SDK: its interstitial and rewarded
// placements are house ads on the game's own card, with a skip button. Placements load after
// the network is initialised and again after every show; its callbacks come on the frame
// thread, at the start of the frame after what caused them.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "ads/simulated/simulated_network.h"
#include "platform/ads/orvane_ads.h"

namespace bv::ads {

class SimulatedOrvaneAds : public platform::orvane_ads::Ads {
 public:
  // `rewarded_placement` is the placement played as a rewarded video; the others are interstitials.
  SimulatedOrvaneAds(SimulatedNetwork network, std::vector<std::string> placements, std::string rewarded_placement);
  ~SimulatedOrvaneAds() override;

  void add_listener(std::weak_ptr<platform::orvane_ads::Listener> listener) override;
  void initialize(const std::string& game_id, bool test_mode) override;
  [[nodiscard]] bool is_ready(const std::string& placement_id) const override;
  void show(const std::string& placement_id) override;

 private:
  using Notify = std::function<void(platform::orvane_ads::Listener&)>;
  void load(const std::string& placement_id);
  void finish(const std::string& placement_id, platform::orvane_ads::ShowResult result);
  void notify(Notify call);
  [[nodiscard]] const SimulatedKind& kind_of(const std::string& placement_id) const;

  std::shared_ptr<SimulatedNetwork> network_;
  std::vector<std::string> placements_;
  std::string rewarded_placement_;
  std::map<std::string, std::shared_ptr<AdSlot>, std::less<>> slots_;
  std::shared_ptr<std::vector<std::weak_ptr<platform::orvane_ads::Listener>>> listeners_;
  bool initialized_ = false;
};

}  // namespace bv::ads
