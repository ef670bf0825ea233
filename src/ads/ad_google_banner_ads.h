#pragma once
// The bottom banner of the Google network: requested once at start and shown as soon as it
// loads; its height goes to BannerAdsRunning each time it is shown. A banner that fails to load
// stays away for the run.
#include <memory>

#include "engine/connection.h"

#include "platform/ads/google_mobile_ads.h"

namespace bv::engine {
class Scene;
}

namespace bv {

class AD_GoogleBannerAds : public std::enable_shared_from_this<AD_GoogleBannerAds> {
 public:
  // Attaches the four banner hooks and requests the banner.
  static std::shared_ptr<AD_GoogleBannerAds> create(engine::Scene& scene, std::shared_ptr<platform::google_ads::MobileAds> sdk);
  AD_GoogleBannerAds(const AD_GoogleBannerAds&) = delete;
  AD_GoogleBannerAds& operator=(const AD_GoogleBannerAds&) = delete;

  void RequestBanner();
  void ClearBanner();
  void ShowBanner();
  void HideBanner();

  [[nodiscard]] bool has_banner() const { return bannerView != nullptr; }

 private:
  AD_GoogleBannerAds(engine::Scene& scene, std::shared_ptr<platform::google_ads::MobileAds> sdk) : scene_(scene), sdk_(std::move(sdk)) {}
  void HandleAdLoaded();
  void HandleFailedToReceiveAd(const std::string& message);
  void HandleAdOpened();
  void HandleAdClosed();
  void HandleAdLeavingApplication();

  engine::Scene& scene_;
  std::shared_ptr<platform::google_ads::MobileAds> sdk_;
  std::unique_ptr<platform::google_ads::BannerView> bannerView;
  engine::Connections hooks_;
};

}  // namespace bv
