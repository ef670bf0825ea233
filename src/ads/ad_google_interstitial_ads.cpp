/*
 * Moves one interstitial through a cycle of request, show and close, with each new object
 * replacing the one held before. Showing depends on is_loaded() at that moment: HandleAdLoaded
 * only logs, so an ad that arrives after a failed show waits for the next one. SDK events come in
 * through ads::on_frame_thread, and outcomes leave through the session's CloseInterstitialAds.
 */
#include "ads/ad_google_interstitial_ads.h"

#include "ads/ads_id.h"
#include "ads/on_frame_thread.h"
#include "engine/log.h"
#include "session/session.h"

namespace bv {

namespace google = platform::google_ads;

std::shared_ptr<AD_GoogleInterstitialAds> AD_GoogleInterstitialAds::create(engine::Scene& scene, std::shared_ptr<google::MobileAds> sdk) {
  std::shared_ptr<AD_GoogleInterstitialAds> adapter(new AD_GoogleInterstitialAds(scene, std::move(sdk)));
  AD_GoogleInterstitialAds* self = adapter.get();
  adapter->hooks_ += session(scene).ads.ShowInterstitialAds.attach([self] { self->ShowInterstitial(); });
  // Hiding discards the ad together with its object, so nothing stays loaded for a later show.
  adapter->hooks_ += session(scene).ads.HideInterstitialAds.attach([self] { self->ClearInterstitial(); });
  // The request calls shared_from_this(), which needs an owner, so the first load starts here and
  // not in the constructor.
  adapter->RequestInterstitial();
  return adapter;
}

void AD_GoogleInterstitialAds::RequestInterstitial() {
  const std::string id = AdsID::Google_InterstitialIds(scene_);
  if (id.empty()) return;
  const auto self = shared_from_this();
  google::AdEvents events{
      .loaded = ads::on_frame_thread(scene_, self, &AD_GoogleInterstitialAds::HandleAdLoaded),
      .failed_to_load = ads::on_frame_thread(scene_, self, &AD_GoogleInterstitialAds::HandleFailedToReceiveAd),
      .opening = ads::on_frame_thread(scene_, self, &AD_GoogleInterstitialAds::HandleAdOpened),
      .closed = ads::on_frame_thread(scene_, self, &AD_GoogleInterstitialAds::HandleAdClosed),
      .leaving_application = ads::on_frame_thread(scene_, self, &AD_GoogleInterstitialAds::HandleAdLeavingApplication),
  };
  interstitial = sdk_->create_interstitial(id, std::move(events));
  interstitial->load(google::AdRequest{});
}

void AD_GoogleInterstitialAds::ShowInterstitial() {
  scene_.log().debug("ShowInterstitial");
  if (interstitial && interstitial->is_loaded()) {
    interstitial->show();
    return;
  }
  // Reached with no object as well as with one still loading; listeners hear FAILED at once, and
  // the ad requested next serves a later show.
  auto& close = session(scene_).ads.CloseInterstitialAds;
  if (!close.empty()) close(AdStatus::FAILED);
  RequestInterstitial();
}

void AD_GoogleInterstitialAds::ClearInterstitial() {
  if (!interstitial) return;
  interstitial->destroy();
  // The null pointer lets a second clear return early.
  interstitial.reset();
}

void AD_GoogleInterstitialAds::HandleAdClosed() {
  scene_.log().debug("HandleAdClosed event received");
  auto& close = session(scene_).ads.CloseInterstitialAds;
  if (!close.empty()) close(AdStatus::DONE);
  // The ad just closed is replaced only after the listeners have heard DONE.
  RequestInterstitial();
}

// The next show then finds nothing loaded, reports FAILED and asks again.
void AD_GoogleInterstitialAds::HandleFailedToReceiveAd(const std::string& message) {
  scene_.log().debug("HandleFailedToReceiveAd event received with message: " + message);
  ClearInterstitial();
}

void AD_GoogleInterstitialAds::HandleAdLoaded() { scene_.log().debug("HandleAdLoaded event received"); }
void AD_GoogleInterstitialAds::HandleAdOpened() { scene_.log().debug("HandleAdOpened event received"); }
void AD_GoogleInterstitialAds::HandleAdLeavingApplication() { scene_.log().debug("HandleAdLeavingApplication event received"); }

}  // namespace bv
