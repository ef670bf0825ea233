#pragma once
// The one way screens ask for ads. A full-screen ad is a task whose result is its outcome, awaited
// in a routine of the asker:
//
//   const AdOutcome ad = co_await ads.interstitial_or_second("Google Failed");
//   if (ad.status == AdStatus::DONE) ...
//
// The network's show runs `delay` seconds after the request, on the dispatcher's node; the task
// then gives at most one outcome: DONE (closed, rewarded or finished), FAILED (nothing to show,
// or showing failed) or SKIP (skipped, second network only). A later request on the same
// outcome hook (the second network's two kinds share one) takes the report over: the earlier
// one never gives an outcome, and the routine awaiting it ends there. So does one whose ad ends
// without an outcome (a rewarded video closed before its reward). A network without an adapter
// (FACEBOOK, or Google without an app identifier) reports FAILED at show time, so every caller
// reaches its fallback. A loading overlay shows at once and hides 3 s after the latest request.
// The task belongs to the asker's routine: an asker that is gone hears nothing.
//
// A controller on the scene's "Ads" node; on its first frame it sets up both networks (their
// SDKs are found in the scene's services) and requests the bottom banner.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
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
#include "engine/scheduler.h"
#include "platform/timer/one_shot_timer.h"

namespace bv {

// Which network answered a full-screen ad, and how.
struct AdOutcome {
  AdsEnum network;
  AdStatus status;
};

class AdsManager : public engine::Controller {
 public:
  using Close = std::function<void(AdStatus)>;

  // The dispatcher: the first one created.
  static AdsManager* _THIS(engine::Scene& scene);
  // The same for a screen about to ask for an ad: without one the ad is not asked for (logged).
  static AdsManager* ForAnAd(engine::Scene& scene);
  // True once the latest rewarded ad paid its reward; nothing reads it.
  static bool isRewarded(engine::Scene& scene);
  // Its one writer, for the adapters: a rewarded ad started (false) or paid its reward (true).
  static void SetRewarded(engine::Scene& scene, bool rewarded);
  // Receives the banner's height in pixels each time the banner is shown.
  static engine::Hook<float>& AdBannerSafeArea(engine::Scene& scene);

  engine::NodeRef adLoaded;  // the overlay shown while an ad is being fetched (set in the scene)
  float delay = 1;           // seconds between a request and the network's show

  void bind(engine::Fields& fields) override;
  void on_create() override;
  void on_first_frame() override;

  // The full-screen ads, as tasks of the asker.
  [[nodiscard]] engine::Task<AdStatus> interstitial(AdsEnum network);
  [[nodiscard]] engine::Task<AdStatus> rewarded(AdsEnum network);
  // Google first, and the second network when Google has none (FAILED); `google_failed` (when
  // not empty) is logged at that moment. The outcome of whichever network answered last.
  [[nodiscard]] engine::Task<AdOutcome> interstitial_or_second(std::string google_failed = {});
  [[nodiscard]] engine::Task<AdOutcome> rewarded_or_second(std::string google_failed = {});
  // A rewarded ad that walks FACEBOOK, then ORVANE, with a toast for each outcome.
  [[nodiscard]] engine::Task<AdStatus> sequence_rewarded();

  // The same under the Part's names, for callers with a callback: the outcome goes to `close`
  // from a routine kept in the caller's `owner`, so it never reaches a caller that is gone.
  // Without a dispatcher the ad is not asked for (logged).
  static void Interstitial(engine::Scene& scene, AdsEnum adsEnum, engine::Flows& owner, Close close = {});
  static void Rewarded(engine::Scene& scene, AdsEnum adsEnum, engine::Flows& owner, Close close = {});
  static void SequenceRewarded(engine::Scene& scene, engine::Flows& owner, Close status);
  static void Banner(engine::Scene& scene, AdsEnum adsEnum);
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
  enum class Kind { interstitial, rewarded };
  engine::Task<AdStatus> request(Kind kind, AdsEnum network);
  engine::Task<AdOutcome> or_second(Kind kind, std::string google_failed);
  // The outcome the next report on `hook` brings; an earlier one waiting there is dropped.
  engine::Pending<AdStatus> wait_on(OutcomeHook& hook);
  engine::Routine Scheduled(Show show, engine::Pending<AdStatus> unheld);
  engine::Routine AdsIsLoadClose(std::uint64_t generation);
  void start_networks();
  static void ask(engine::Scene& scene, engine::Flows& owner, Close close, engine::Task<AdStatus> (AdsManager::*ad)(AdsEnum),
                  AdsEnum network);

  AdsID adsID;
  std::uint64_t overlayGeneration_ = 0;
  AD_GoogleAdsManager::Adapters google_;
  std::shared_ptr<AD_GoogleBannerAds> banner_;
  std::shared_ptr<AD_OrvaneAds> orvane_;
  std::vector<std::unique_ptr<platform::OneShotTimer>> timers_;
  engine::Connection registration_;
  engine::Connection ids_registration_;
  engine::Connection banner_running_;
  // The request waiting on each outcome hook: the latest one's outcome and handler.
  struct Waiting {
    engine::Pending<AdStatus> outcome;
    engine::Connection handler;
  };
  std::map<const OutcomeHook*, Waiting> waiting_;
};

}  // namespace bv
