#pragma once
// How the desktop's simulated ad networks behave, per network and kind of ad:
//   "ads.sim.<network>.<kind>.fill"           chance (0 to 1) that a load finds an ad
//   "ads.sim.<network>.<kind>.fails_to_show"  chance (0 to 1) that showing a loaded ad fails
//   "ads.sim.<network>.<kind>.load_latency_s" seconds a load takes
//   "ads.sim.<network>.<kind>.close_delay_s"  seconds before the card's close button works
//   "ads.sim.<network>.rewarded.length_s"     seconds a rewarded video runs before its reward
// with <network> "google" or "orvane" and <kind> "banner", "interstitial" or "rewarded".
// "ads.enabled" false makes every network find no ad.
#include <string>

namespace bv::platform {
class Settings;
}

namespace bv::ads {

struct SimulatedKind {
  double fill = 1.0;
  double fails_to_show = 0.0;
  double load_latency_s = 0.5;
  double close_delay_s = 1.0;
  double length_s = 5.0;
};

struct SimulatedNetworkSettings {
  SimulatedKind banner;
  SimulatedKind interstitial;
  SimulatedKind rewarded;
};

SimulatedNetworkSettings read_simulated_network(const platform::Settings* settings, const std::string& network);

}  // namespace bv::ads
