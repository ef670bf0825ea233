#pragma once
// The one way screens ask for ads. A caller names a network and, for full-screen ads, an
// outcome handler:
//
//   AdsManager::Interstitial(AdsEnum::GOOGLE, [this](AdStatus status) {
//     if (status == AdStatus::FAILED) AdsManager::Interstitial(AdsEnum::ORVANE, [this](AdStatus) { next(); });
//     else next();
//   });
//
// Both requests return at once and never call the handler before returning. The network's show
// runs `delay` seconds later on the frame loop; the handler then receives at most one outcome:
// DONE (closed, rewarded or finished), FAILED (nothing to show, or showing failed) or SKIP
// (skipped, second network only). A request replaces the handler waiting on the same outcome
// hook (the second network's two kinds share one). A network without an adapter (FACEBOOK, or
// Google without an app identifier) reports FAILED at show time, so every caller reaches its
// fallback. A loading overlay shows at once and hides 3 s after the latest request.
//
// A controller on the scene's "Ads" node; on its first frame it sets up both networks (their
// SDKs are found in the scene's services) and requests the bottom banner.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <vector>

#include "ads/ad_google_ads_manager.h"
#include "ads/ad_google_banner_ads.h"
#include "ads/ad_orvane_ads.h"
#include "ads/ads_enums.h"
#include "ads/ads_id.h"
#include "engine/connection.h"
#include "engine/controller.h"
#include "engine/fields.h"
#include "engine/routine.h"
#include "platform/timer/one_shot_timer.h"

namespace bv {

class AdsManager : public engine::Controller {
 public:
  using Close = std::function<void(AdStatus)>;

  // The dispatcher: the first one created.
  static AdsManager* _THIS(engine::Scene& scene);
  // True once the latest rewarded ad paid its reward; nothing reads it.
  static bool& isRewarded(engine::Scene& scene);
  // Receives the banner's height in pixels each time the banner is shown.
  static engine::Hook<float>& AdBannerSafeArea(engine::Scene& scene);

  engine::NodeRef adLoaded;  // the overlay shown while an ad is being fetched (set in the scene)
  float delay = 1;           // seconds between a request and the network's show

  void bind(engine::Fields& fields) override;
  void on_create() override;
  void on_first_frame() override;

  static void Interstitial(engine::Scene& scene, AdsEnum adsEnum, Close close = {});
  static void Rewarded(engine::Scene& scene, AdsEnum adsEnum, Close close = {});
  static void Banner(engine::Scene& scene, AdsEnum adsEnum);
  // A rewarded request that walks FACEBOOK, then ORVANE, with a toast for each outcome.
  static void SequenceRewarded(engine::Scene& scene, Close status);
  void BannerAdsRunning(float height);

  static void AdsIsLoadRunning(engine::Scene& scene);
  static void AdsIsLoadDone(engine::Scene& scene);

  // Runs `Done` once, `time` milliseconds from now, on a worker thread (not the frame loop).
  static void TimeInterval(engine::Scene& scene, double time, std::function<void()> Done = {});

  void interstitial_Google();
  void interstitial_Orvane();
  void interstitial_Facebook();
  void rewarded_Google();
  void rewarded_Orvane();
  void rewarded_Facebook();

 private:
  using Show = void (AdsManager::*)();
  static void request(engine::Scene& scene, Show show, OutcomeHook* hook, Close close);
  engine::Routine Scheduled(Show show, Close unheld);
  engine::Routine AdsIsLoadClose(std::uint64_t generation);
  void start_networks();

  AdsID adsID;
  std::uint64_t overlayGeneration_ = 0;
  AD_GoogleAdsManager::Adapters google_;
  std::shared_ptr<AD_GoogleBannerAds> banner_;
  std::shared_ptr<AD_OrvaneAds> orvane_;
  std::vector<std::unique_ptr<platform::OneShotTimer>> timers_;
  engine::Connection registration_;
  engine::Connection ids_registration_;
  engine::Connection banner_running_;
  // The handler waiting on each outcome hook: the latest request's.
  std::map<const OutcomeHook*, engine::Connection> waiting_;
};

}  // namespace bv
