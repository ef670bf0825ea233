#pragma once
// The desktop's stand-in for the Google mobile ads SDK: house ads on the game's own card and
// banner. Loads take the configured latency and fill at the configured rate; events are raised
// on a thread of the network's own, as the real SDK may raise them.
#include <memory>

#include "ads/simulated/event_thread.h"
#include "ads/simulated/simulated_network.h"
#include "platform/ads/google_mobile_ads.h"

namespace bv::ads {

class SimulatedGoogleAds : public platform::google_ads::MobileAds {
 public:
  explicit SimulatedGoogleAds(SimulatedNetwork network);
  ~SimulatedGoogleAds() override;

  void initialize(std::function<void()> done) override;
  std::unique_ptr<platform::google_ads::BannerView> create_banner(const std::string& ad_unit_id,
                                                                  platform::google_ads::AdSize size,
                                                                  platform::google_ads::AdPosition position,
                                                                  platform::google_ads::AdEvents events) override;
  std::unique_ptr<platform::google_ads::Interstitial> create_interstitial(const std::string& ad_unit_id,
                                                                          platform::google_ads::AdEvents events) override;
  platform::google_ads::RewardedVideo& rewarded_video() override;

 private:
  std::shared_ptr<SimulatedNetwork> network_;
  std::shared_ptr<EventThread> events_;
  std::unique_ptr<platform::google_ads::RewardedVideo> rewarded_;
};

}  // namespace bv::ads
