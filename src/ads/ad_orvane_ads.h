#pragma once
// The second ad network: interstitial, rewarded and banner placements. Its outcomes, for both
// full-screen kinds, go to one hook: FAILED when the placement is not ready at show time or
// showing failed, SKIP when the player skipped, DONE when it finished. The network calls back
// on the frame thread.
#include <memory>
#include <string>

#include "engine/connection.h"

#include "platform/ads/orvane_ads.h"

namespace bv::engine {
class Scene;
}

namespace bv {

class AD_OrvaneAds : public platform::orvane_ads::Listener, public std::enable_shared_from_this<AD_OrvaneAds> {
 public:
  // Attaches the three show hooks, listens to the network and initialises it.
  static std::shared_ptr<AD_OrvaneAds> create(engine::Scene& scene, std::shared_ptr<platform::orvane_ads::Ads> sdk);
  AD_OrvaneAds(const AD_OrvaneAds&) = delete;
  AD_OrvaneAds& operator=(const AD_OrvaneAds&) = delete;

  void ShowBannerAds();
  void ShowInterstitialAds();
  void ShowRewardedAds();

  void OnOrvaneAdsReady(const std::string& placementId) override;
  void OnOrvaneAdsDidError(const std::string& message) override;
  void OnOrvaneAdsDidStart(const std::string& placementId) override;
  void OnOrvaneAdsDidFinish(const std::string& placementId, platform::orvane_ads::ShowResult result) override;

 private:
  AD_OrvaneAds(engine::Scene& scene, std::shared_ptr<platform::orvane_ads::Ads> sdk) : scene_(scene), sdk_(std::move(sdk)) {}

  engine::Scene& scene_;
  std::shared_ptr<platform::orvane_ads::Ads> sdk_;
  engine::Connections hooks_;
};

}  // namespace bv
