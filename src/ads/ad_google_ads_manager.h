#pragma once
// The Google network's start: the SDK is initialised and its interstitial and rewarded adapters
// made, unless no Google app identifier is configured.
#include <memory>

#include "ads/ad_google_interstitial_ads.h"
#include "ads/ad_google_rewarded_ads.h"

namespace bv {

class AD_GoogleAdsManager {
 public:
  struct Adapters {
    std::shared_ptr<AD_GoogleInterstitialAds> interstitial;
    std::shared_ptr<AD_GoogleRewardedAds> rewarded;
  };
  // Empty adapters when there is no app identifier: Google's show hooks then stay empty.
  static Adapters GoogleAdsInit(engine::Scene& scene, const std::shared_ptr<platform::google_ads::MobileAds>& sdk);
};

}  // namespace bv
