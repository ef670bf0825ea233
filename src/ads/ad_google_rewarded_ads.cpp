/*
 * Drives the SDK's shared rewarded video, reusing the same object for every load. The rewarded
 * flag in AdsManager follows a cycle: a request that has an identifier clears it, and the reward
 * event sets it. Showing goes by is_loaded() at that moment, and the outcome leaves through the
 * session's CloseRewardedAds. Closing the video starts the next load, which begins the cycle
 * again.
 */
#include "ads/ad_google_rewarded_ads.h"

#include "ads/ads_id.h"
#include "ads/ads_manager.h"
#include "ads/number_text.h"
#include "ads/on_frame_thread.h"
#include "engine/log.h"
#include "session/session.h"

namespace bv {

namespace google = platform::google_ads;

std::shared_ptr<AD_GoogleRewardedAds> AD_GoogleRewardedAds::create(engine::Scene& scene, std::shared_ptr<google::MobileAds> sdk) {
  std::shared_ptr<AD_GoogleRewardedAds> adapter(new AD_GoogleRewardedAds(scene, std::move(sdk)));
  AD_GoogleRewardedAds* self = adapter.get();
  // A plain pointer is enough here, since the connection is held in show_ and goes with the
  // adapter.
  adapter->show_ = session(scene).ads.ShowRewardAds.attach([self] { self->ShowRewardVideoAds(); });
  using A = AD_GoogleRewardedAds;
  // Set before the first request below, so its outcome finds the handlers in place.
  adapter->rewardBasedVideo.set_events({
      .loaded = ads::on_frame_thread(scene, adapter, &A::HandleRewardBasedVideoLoaded),
      .failed_to_load = ads::on_frame_thread(scene, adapter, &A::HandleRewardBasedVideoFailedToLoad),
      .opening = ads::on_frame_thread(scene, adapter, &A::HandleRewardBasedVideoOpened),
      .started = ads::on_frame_thread(scene, adapter, &A::HandleRewardBasedVideoStarted),
      .rewarded = ads::on_frame_thread(scene, adapter, &A::HandleRewardBasedVideoRewarded),
      .closed = ads::on_frame_thread(scene, adapter, &A::HandleRewardBasedVideoClosed),
      .leaving_application = ads::on_frame_thread(scene, adapter, &A::HandleRewardBasedVideoLeftApplication),
  });
  adapter->RequestRewardVideoAds();
  return adapter;
}

// The shared video outlives this adapter; its events must not reach it.
AD_GoogleRewardedAds::~AD_GoogleRewardedAds() { rewardBasedVideo.set_events({}); }

void AD_GoogleRewardedAds::RequestRewardVideoAds() {
  const std::string id = AdsID::Google_RewardedIds(scene_);
  // Without an identifier the rewarded flag keeps its value and nothing is loaded.
  if (id.empty()) return;
  AdsManager::SetRewarded(scene_, false);
  rewardBasedVideo.load(google::AdRequest{}, id);
}

void AD_GoogleRewardedAds::ShowRewardVideoAds() {
  if (rewardBasedVideo.is_loaded()) {
    rewardBasedVideo.show();
    return;
  }
  // A video still loading counts as a failed show; it is not shown on arrival, since the loaded
  // handler only logs.
  auto& close = session(scene_).ads.CloseRewardedAds;
  if (!close.empty()) close(AdStatus::FAILED);
  RequestRewardVideoAds();
}

void AD_GoogleRewardedAds::HandleRewardBasedVideoRewarded(double amount, const std::string& type) {
  // Set before CloseRewardedAds runs, so a listener that reads the flag on DONE finds it true.
  AdsManager::SetRewarded(scene_, true);
  auto& close = session(scene_).ads.CloseRewardedAds;
  if (!close.empty()) close(AdStatus::DONE);
  scene_.log().debug("HandleRewardBasedVideoRewarded event received for " + ads::number_text(amount) + " " + type);
}

// No outcome here: a video closed before its reward reports nothing.
void AD_GoogleRewardedAds::HandleRewardBasedVideoClosed() {
  scene_.log().debug("HandleRewardBasedVideoClosed event received");
  // With an identifier configured this also clears the rewarded flag, so code that needs the flag
  // has to read it before this point.
  RequestRewardVideoAds();
}

void AD_GoogleRewardedAds::HandleRewardBasedVideoFailedToLoad(const std::string& message) {
  // No retry happens here: the next show finds nothing loaded, reports FAILED and requests again.
  scene_.log().debug("HandleRewardBasedVideoFailedToLoad event received with message: " + message);
}

void AD_GoogleRewardedAds::HandleRewardBasedVideoLoaded() { scene_.log().debug("HandleRewardBasedVideoLoaded event received"); }
void AD_GoogleRewardedAds::HandleRewardBasedVideoOpened() { scene_.log().debug("HandleRewardBasedVideoOpened event received"); }
void AD_GoogleRewardedAds::HandleRewardBasedVideoStarted() { scene_.log().debug("HandleRewardBasedVideoStarted event received"); }
void AD_GoogleRewardedAds::HandleRewardBasedVideoLeftApplication() {
  scene_.log().debug("HandleRewardBasedVideoLeftApplication event received");
}

}  // namespace bv
