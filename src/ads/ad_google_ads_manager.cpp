/*
 * Starts the SDK, then builds both adapters, whose create functions attach hooks and request the
 * first ads.
 */
#include "ads/ad_google_ads_manager.h"

#include "ads/ads_id.h"

namespace bv {

AD_GoogleAdsManager::Adapters AD_GoogleAdsManager::GoogleAdsInit(engine::Scene& scene,
                                                                  const std::shared_ptr<platform::google_ads::MobileAds>& sdk) {
  if (AdsID::Google_AppIds(scene).empty()) return {};
  // Nothing waits for initialisation to finish: the first ad requests follow at once.
  sdk->initialize([] {});
  Adapters made;
  made.interstitial = AD_GoogleInterstitialAds::create(scene, sdk);
  made.rewarded = AD_GoogleRewardedAds::create(scene, sdk);
  return made;
}

}  // namespace bv
