/*
 * Turns four session hooks into calls on one banner view and takes the SDK's events in through
 * ads::on_frame_thread. A request only creates the view and starts its load; HandleAdLoaded then
 * calls ShowBanner, which displays the view and reports its height. The methods share bannerView:
 * while it is null, showing asks for a new view instead, and hiding or clearing does nothing.
 */
#include "ads/ad_google_banner_ads.h"

#include "ads/ads_id.h"
#include "ads/on_frame_thread.h"
#include "engine/log.h"
#include "session/session.h"

namespace bv {

namespace google = platform::google_ads;

std::shared_ptr<AD_GoogleBannerAds> AD_GoogleBannerAds::create(engine::Scene& scene, std::shared_ptr<google::MobileAds> sdk) {
  std::shared_ptr<AD_GoogleBannerAds> banner(new AD_GoogleBannerAds(scene, std::move(sdk)));
  scene.log().debug("AD_GoogleBannerAds");
  AdsShared& ads = session(scene).ads;
  // The hooks are kept in hooks_ inside the banner itself, so they capture a plain pointer; an
  // owning one would let a hook keep its own banner alive.
  AD_GoogleBannerAds* self = banner.get();
  banner->hooks_ += ads.RequestBannerAds.attach([self] { self->RequestBanner(); });
  banner->hooks_ += ads.ClearBannerAds.attach([self] { self->ClearBanner(); });
  banner->hooks_ += ads.ShowBannerAds.attach([self] { self->ShowBanner(); });
  banner->hooks_ += ads.HideBannerAds.attach([self] { self->HideBanner(); });
  // Only possible once the shared pointer owns the object, because RequestBanner calls
  // shared_from_this().
  banner->RequestBanner();
  return banner;
}

void AD_GoogleBannerAds::RequestBanner() {
  const std::string id = AdsID::Google_BannerIds(scene_);
  if (id.empty()) return;
  const auto self = shared_from_this();
  google::AdEvents events{
      .loaded = ads::on_frame_thread(scene_, self, &AD_GoogleBannerAds::HandleAdLoaded),
      .failed_to_load = ads::on_frame_thread(scene_, self, &AD_GoogleBannerAds::HandleFailedToReceiveAd),
      .opening = ads::on_frame_thread(scene_, self, &AD_GoogleBannerAds::HandleAdOpened),
      .closed = ads::on_frame_thread(scene_, self, &AD_GoogleBannerAds::HandleAdClosed),
      .leaving_application = ads::on_frame_thread(scene_, self, &AD_GoogleBannerAds::HandleAdLeavingApplication),
  };
  bannerView = sdk_->create_banner(id, google::kStandardBanner, google::AdPosition::Bottom, std::move(events));
  bannerView->load(google::AdRequest{});
}

void AD_GoogleBannerAds::ShowBanner() {
  if (!bannerView) {
    RequestBanner();
    return;
  }
  bannerView->show();
  // Listeners get the height on both paths to a visible banner, from the show hook and from
  // HandleAdLoaded.
  auto& running = session(scene_).ads.BannerAdsRunning;
  if (!running.empty()) running(bannerView->height_in_pixels());
}

void AD_GoogleBannerAds::HideBanner() {
  if (bannerView) bannerView->hide();
}

void AD_GoogleBannerAds::ClearBanner() {
  if (bannerView) bannerView->destroy();
}

void AD_GoogleBannerAds::HandleAdLoaded() {
  scene_.log().debug("HandleAdLoaded event received");
  ShowBanner();
}

// Nothing asks again: the banner stays away for the rest of the run.
void AD_GoogleBannerAds::HandleFailedToReceiveAd(const std::string& message) {
  scene_.log().debug("HandleFailedToReceiveAd event received with message: " + message);
  // With the view gone, has_banner() turns false and later hide or clear calls do nothing.
  bannerView.reset();
}

void AD_GoogleBannerAds::HandleAdOpened() { scene_.log().debug("HandleAdOpened event received"); }
void AD_GoogleBannerAds::HandleAdClosed() { scene_.log().debug("HandleAdClosed event received"); }
void AD_GoogleBannerAds::HandleAdLeavingApplication() { scene_.log().debug("HandleAdLeavingApplication event received"); }

}  // namespace bv
