#pragma once
// Google interstitials, loaded ahead: at creation, after every close and after every show that
// found none loaded. The outcome goes to CloseInterstitialAds: DONE when the player closes the
// ad, FAILED when none is loaded at show time.
#include <memory>

#include "engine/connection.h"

#include "platform/ads/google_mobile_ads.h"

namespace bv::engine {
class Scene;
}

namespace bv {

class AD_GoogleInterstitialAds : public std::enable_shared_from_this<AD_GoogleInterstitialAds> {
 public:
  static std::shared_ptr<AD_GoogleInterstitialAds> create(engine::Scene& scene, std::shared_ptr<platform::google_ads::MobileAds> sdk);
  AD_GoogleInterstitialAds(const AD_GoogleInterstitialAds&) = delete;
  AD_GoogleInterstitialAds& operator=(const AD_GoogleInterstitialAds&) = delete;

  void RequestInterstitial();
  void ShowInterstitial();
  void ClearInterstitial();

 private:
  AD_GoogleInterstitialAds(engine::Scene& scene, std::shared_ptr<platform::google_ads::MobileAds> sdk) : scene_(scene), sdk_(std::move(sdk)) {}
  void HandleAdLoaded();
  void HandleFailedToReceiveAd(const std::string& message);
  void HandleAdOpened();
  void HandleAdClosed();
  void HandleAdLeavingApplication();

  engine::Scene& scene_;
  std::shared_ptr<platform::google_ads::MobileAds> sdk_;
  std::unique_ptr<platform::google_ads::Interstitial> interstitial;
  engine::Connections hooks_;
};

}  // namespace bv
