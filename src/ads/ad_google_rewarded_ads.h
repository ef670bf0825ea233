#pragma once
// The Google rewarded video, one shared object loaded ahead. The outcome goes to
// CloseRewardedAds: DONE when the reward is earned (the video may still be on screen), FAILED
// when none is loaded at show time; a video closed before its reward reports nothing.
#include <memory>

#include "engine/connection.h"

#include "platform/ads/google_mobile_ads.h"

namespace bv::engine {
class Scene;
}

namespace bv {

class AD_GoogleRewardedAds : public std::enable_shared_from_this<AD_GoogleRewardedAds> {
 public:
  static std::shared_ptr<AD_GoogleRewardedAds> create(engine::Scene& scene, std::shared_ptr<platform::google_ads::MobileAds> sdk);
  ~AD_GoogleRewardedAds();
  AD_GoogleRewardedAds(const AD_GoogleRewardedAds&) = delete;
  AD_GoogleRewardedAds& operator=(const AD_GoogleRewardedAds&) = delete;

  void RequestRewardVideoAds();
  void ShowRewardVideoAds();

 private:
  AD_GoogleRewardedAds(engine::Scene& scene, std::shared_ptr<platform::google_ads::MobileAds> sdk)
      : scene_(scene), sdk_(std::move(sdk)), rewardBasedVideo(sdk_->rewarded_video()) {}
  void HandleRewardBasedVideoLoaded();
  void HandleRewardBasedVideoFailedToLoad(const std::string& message);
  void HandleRewardBasedVideoOpened();
  void HandleRewardBasedVideoStarted();
  void HandleRewardBasedVideoRewarded(double amount, const std::string& type);
  void HandleRewardBasedVideoClosed();
  void HandleRewardBasedVideoLeftApplication();

  engine::Scene& scene_;
  std::shared_ptr<platform::google_ads::MobileAds> sdk_;  // owns the shared video
  platform::google_ads::RewardedVideo& rewardBasedVideo;
  engine::Connection show_;
};

}  // namespace bv
