/*
 * Connects the second ad network's SDK to the session's ad hooks. A show hook leads to one of the
 * Show methods, which looks up the placement identifier and asks the SDK to show it if it is
 * ready. The SDK's finish callback is then turned into an AdStatus and sent through report() to
 * the hook that both full-screen kinds share. Banners send no outcome, and the ready, start and
 * error callbacks are only logged.
 */
#include "ads/ad_orvane_ads.h"

#include "ads/ads_id.h"
#include "ads/ads_manager.h"
#include "engine/log.h"
#include "engine/scene.h"
#include "session/session.h"

namespace bv {

namespace orvane = platform::orvane_ads;

namespace {

void report(engine::Scene& scene, AdStatus status) {
  // An empty hook means that no request is waiting, so the outcome is dropped.
  auto& close = session(scene).ads.OrvaneCloseInterstitialAds;
  if (!close.empty()) close(status);
}

}  // namespace

std::shared_ptr<AD_OrvaneAds> AD_OrvaneAds::create(engine::Scene& scene, std::shared_ptr<orvane::Ads> sdk) {
  // The constructor is private, so std::make_shared cannot reach it.
  std::shared_ptr<AD_OrvaneAds> adapter(new AD_OrvaneAds(scene, std::move(sdk)));
  AD_OrvaneAds* self = adapter.get();
  AdsShared& ads = session(scene).ads;
  // The handlers hold a raw pointer: a captured shared_ptr would let the session's hooks keep the
  // adapter alive. They rely on hooks_ being a member, so the connections go with the adapter.
  adapter->hooks_ += ads.OrvaneShowBanner.attach([self] { self->ShowBannerAds(); });
  adapter->hooks_ += ads.OrvaneShowInterstitial.attach([self] { self->ShowInterstitialAds(); });
  adapter->hooks_ += ads.OrvaneShowRewarded.attach([self] { self->ShowRewardedAds(); });
  // The listener is added before initialize() so that no callback raised during initialisation is
  // missed.
  adapter->sdk_->add_listener(adapter);
  adapter->sdk_->initialize(AdsID::Orvane_AppIds(scene), AdsID::IsTesting(scene));
  return adapter;
}

void AD_OrvaneAds::ShowInterstitialAds() {
  const std::string placement = AdsID::Orvane_InterstitialIds(scene_);
  if (sdk_->is_ready(placement)) {
    sdk_->show(placement);
  } else {
    report(scene_, AdStatus::FAILED);
  }
}

void AD_OrvaneAds::ShowRewardedAds() {
  // Cleared before the readiness check, so a rewarded ad that cannot be shown also leaves the flag
  // false.
  AdsManager::SetRewarded(scene_, false);
  const std::string placement = AdsID::Orvane_RewardedIds(scene_);
  if (sdk_->is_ready(placement)) {
    sdk_->show(placement);
  } else {
    report(scene_, AdStatus::FAILED);
  }
}

void AD_OrvaneAds::ShowBannerAds() {
  const std::string placement = AdsID::Orvane_BannerIds(scene_);
  // A banner that is not ready is passed over without a report: FAILED on the shared hook would
  // answer a full-screen request that is waiting there.
  if (sdk_->is_ready(placement)) sdk_->show(placement);
}

void AD_OrvaneAds::OnOrvaneAdsReady(const std::string& placementId) { scene_.log().debug("OnOrvaneAdsReady : " + placementId); }

void AD_OrvaneAds::OnOrvaneAdsDidStart(const std::string& placementId) {
  scene_.log().debug("OnOrvaneAdsDidStart : " + placementId);
}

void AD_OrvaneAds::OnOrvaneAdsDidError(const std::string& message) { scene_.log().error("OnOrvaneAdsDidError : " + message); }

void AD_OrvaneAds::OnOrvaneAdsDidFinish(const std::string& placementId, orvane::ShowResult result) {
  scene_.log().debug("OnOrvaneAdsDid Finish : " + placementId + " : ShowResult : " + orvane::name_of(result));
  switch (result) {
    case orvane::ShowResult::Failed:
      report(scene_, AdStatus::FAILED);
      scene_.log().warning("The ad did not finish due to an error.");
      break;
    case orvane::ShowResult::Skipped:
      scene_.log().debug("ShowResult.Skipped");
      report(scene_, AdStatus::SKIP);
      break;
    case orvane::ShowResult::Finished:
      // Both full-screen kinds finish here, so the placement tells whether a reward is due. The
      // flag is set before report(), so a handler of DONE already sees it.
      if (placementId == AdsID::Orvane_RewardedIds(scene_)) AdsManager::SetRewarded(scene_, true);
      scene_.log().debug("ShowResult.Finished");
      report(scene_, AdStatus::DONE);
      break;
  }
}

}  // namespace bv
