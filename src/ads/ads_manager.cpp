/*
 * Sends ad requests to the networks and turns what they report into the result of a task.
 * request() shows the overlay, waits on the network's outcome hook and starts Scheduled(), which
 * fires the show hook after the delay; the adapter's report then completes the task. or_second()
 * and sequence_rewarded() chain such requests, and the static entry points wrap them in a routine
 * that the caller owns. Requests on one outcome hook share a single entry in waiting_, so the
 * latest one takes over.
 */
#include "ads/ads_manager.h"

#include <algorithm>

#include "ads/number_text.h"
#include "engine/log.h"
#include "engine/node.h"
#include "engine/scene.h"
#include "platform/settings/settings.h"
#include "session/session.h"
#include "shell/show_toast.h"

namespace bv {

namespace {

AdsShared& shared(engine::Scene& scene) { return session(scene).ads; }

// A network whose show hook is empty has no adapter: its caller hears FAILED instead of nothing.
void show_or_fail(ShowHook& show, OutcomeHook& outcome) {
  if (!show.empty()) {
    show();
  } else if (!outcome.empty()) {
    outcome(AdStatus::FAILED);
  }
}

}  // namespace

AdsManager* AdsManager::_THIS(engine::Scene& scene) { return session(scene).registered.get<AdsManager>(); }

AdsManager* AdsManager::ForAnAd(engine::Scene& scene) {
  AdsManager* d = _THIS(scene);
  if (d == nullptr) scene.log().error("AdsManager : no ad dispatcher in the scene; the ad was not asked for");
  return d;
}
bool AdsManager::isRewarded(engine::Scene& scene) { return shared(scene).isRewarded.get(); }
void AdsManager::SetRewarded(engine::Scene& scene, bool rewarded) { shared(scene).isRewarded.set(rewarded); }
engine::Hook<float>& AdsManager::AdBannerSafeArea(engine::Scene& scene) { return shared(scene).AdBannerSafeArea; }

void AdsManager::bind(engine::Fields& fields) {
  fields.ref("adLoaded", adLoaded);
  fields.number("delay", delay);
}

void AdsManager::on_create() {
  // Both claims have to be made before the first frame: Banner() finds the dispatcher, and the
  // adapters find their identifiers, through these registrations.
  registration_ = session(scene()).registered.claim(this);
  if (const auto* settings = scene().services().get<platform::Settings>()) adsID = AdsID::from_settings(*settings);
  // The shared record is the first one made; this one serves only when there is none.
  ids_registration_ = session(scene()).registered.claim(&adsID);
}

// After every object of the scene has been created.
void AdsManager::on_first_frame() { start_networks(); }

void AdsManager::start_networks() {
  // Attached before any network starts, so the height of the first banner is not missed.
  banner_running_ = shared(scene()).BannerAdsRunning.attach([this](float height) { BannerAdsRunning(height); });
  auto& services = scene().services();
  if (auto google = services.shared<platform::google_ads::MobileAds>()) {
    google_ = AD_GoogleAdsManager::GoogleAdsInit(scene(), google);
  } else {
    scene().log().warning("AdsManager : no Google ads SDK; Google ads report FAILED");
  }
  if (auto orvane = services.shared<platform::orvane_ads::Ads>()) {
    orvane_ = AD_OrvaneAds::create(scene(), orvane);
  } else {
    scene().log().warning("AdsManager : no second ad network SDK; its ads report FAILED");
  }
  // Requested last, once the Google setup above has run. Without the Google SDK the call returns
  // and no banner is made.
  Banner(scene(), AdsEnum::GOOGLE);
}

// Makes the caller the one listener of the hook. If an interstitial and then a rewarded ad are
// asked of the second network, both use OrvaneCloseInterstitialAds: the second call drops the
// first outcome and gets the next report.
engine::Pending<AdStatus> AdsManager::wait_on(OutcomeHook& hook) {
  Waiting& waiting = waiting_[&hook];
  waiting.outcome.drop();  // the earlier request on this hook never hears
  // Removes the handler of the earlier request, so that one report cannot reach two of them.
  hook.clear();
  engine::Pending<AdStatus> outcome;
  waiting.outcome = outcome;
  // The handler's copy, the one kept in waiting_ and the returned one must all stand for the same
  // outcome: the handler sets it, the next request drops it and the caller awaits it.
  waiting.handler = hook.attach([outcome](AdStatus status) mutable { outcome.set(status); });
  return outcome;
}

engine::Task<AdStatus> AdsManager::request(Kind kind, AdsEnum network) {
  AdsIsLoadRunning(scene());
  AdsShared& ads = shared(scene());
  const bool full = kind == Kind::interstitial;
  engine::Pending<AdStatus> outcome;
  engine::Pending<AdStatus> unheld;  // the outcome of a network with no hook, which its show reports
  switch (network) {
    case AdsEnum::FACEBOOK:
      // This network has no outcome hook and its shows do nothing. Scheduled() is therefore given
      // the awaited outcome itself and sets it to FAILED after the delay.
      node().start(Scheduled(full ? &AdsManager::interstitial_Facebook : &AdsManager::rewarded_Facebook, outcome));
      break;
    case AdsEnum::ORVANE:
      // The wait is set up before the show is started, so the handler is in place when the adapter
      // reports. Both kinds wait on this one hook.
      outcome = wait_on(ads.OrvaneCloseInterstitialAds);
      node().start(Scheduled(full ? &AdsManager::interstitial_Orvane : &AdsManager::rewarded_Orvane, unheld));
      break;
    case AdsEnum::GOOGLE:
      outcome = wait_on(full ? ads.CloseInterstitialAds : ads.CloseRewardedAds);
      node().start(Scheduled(full ? &AdsManager::interstitial_Google : &AdsManager::rewarded_Google, unheld));
      break;
    // Dropping the outcome ends the routine that awaits it, so the caller gets no status.
    default: outcome.drop();  // no such network: only the overlay
  }
  co_return co_await outcome;
}

engine::Task<AdStatus> AdsManager::interstitial(AdsEnum network) { return request(Kind::interstitial, network); }
engine::Task<AdStatus> AdsManager::rewarded(AdsEnum network) { return request(Kind::rewarded, network); }

// The dispatcher is looked up again after each wait: the asker's routine may outlive it.
engine::Task<AdOutcome> AdsManager::or_second(Kind kind, std::string google_failed) {
  // Taken before the first wait, because `this` may be gone when the routine resumes.
  engine::Scene& scene = this->scene();
  const AdStatus google = co_await request(kind, AdsEnum::GOOGLE);
  // Only FAILED moves on to the second network. DONE from Google gives {GOOGLE, DONE}; FAILED from
  // Google and then SKIP gives {ORVANE, SKIP}.
  if (google != AdStatus::FAILED) co_return AdOutcome{AdsEnum::GOOGLE, google};
  if (!google_failed.empty()) scene.log().debug(google_failed);
  AdsManager* d = _THIS(scene);
  // With no dispatcher left to ask, Google's FAILED is the final answer.
  if (d == nullptr) co_return AdOutcome{AdsEnum::GOOGLE, google};
  co_return AdOutcome{AdsEnum::ORVANE, co_await d->request(kind, AdsEnum::ORVANE)};
}

engine::Task<AdOutcome> AdsManager::interstitial_or_second(std::string google_failed) {
  return or_second(Kind::interstitial, std::move(google_failed));
}
engine::Task<AdOutcome> AdsManager::rewarded_or_second(std::string google_failed) {
  return or_second(Kind::rewarded, std::move(google_failed));
}

engine::Task<AdStatus> AdsManager::sequence_rewarded() {
  engine::Scene& scene = this->scene();
  const AdStatus first = co_await rewarded(AdsEnum::FACEBOOK);
  ShowToast::Toast(scene)("FB_" + name_of(first));
  // Every status but DONE goes on to the second network. As the first step shows nothing, a usual
  // run toasts "FB_FAILED" and then, for example, "ORVANE_DONE".
  if (first == AdStatus::DONE) co_return AdStatus::DONE;
  AdsManager* d = _THIS(scene);
  if (d == nullptr) co_return first;
  const AdStatus second = co_await d->rewarded(AdsEnum::ORVANE);
  ShowToast::Toast(scene)("ORVANE_" + name_of(second));
  co_return second;
}

namespace {

// Both parameters are taken by value so that they live in the coroutine while it waits. If the
// task never gives an outcome, `close` is never called.
engine::Routine hand_over(engine::Task<AdStatus> ad, AdsManager::Close close) {
  const AdStatus status = co_await ad;
  if (close) close(status);
}

}  // namespace

void AdsManager::ask(engine::Scene& scene, engine::Flows& owner, Close close, engine::Task<AdStatus> (AdsManager::*ad)(AdsEnum),
                     AdsEnum network) {
  // Without a dispatcher `close` is not called at all, not even with FAILED.
  if (AdsManager* d = ForAnAd(scene)) owner.start(scene.routines(), hand_over((d->*ad)(network), std::move(close)));
}

void AdsManager::Interstitial(engine::Scene& scene, AdsEnum adsEnum, engine::Flows& owner, Close close) {
  ask(scene, owner, std::move(close), &AdsManager::interstitial, adsEnum);
}

void AdsManager::Rewarded(engine::Scene& scene, AdsEnum adsEnum, engine::Flows& owner, Close close) {
  ask(scene, owner, std::move(close), &AdsManager::rewarded, adsEnum);
}

void AdsManager::SequenceRewarded(engine::Scene& scene, engine::Flows& owner, Close status) {
  if (AdsManager* d = ForAnAd(scene)) owner.start(scene.routines(), hand_over(d->sequence_rewarded(), std::move(status)));
}

// For Google and the second network nobody awaits `unheld`, so setting it reaches no caller; their
// outcomes come through the hooks.
engine::Routine AdsManager::Scheduled(Show show, engine::Pending<AdStatus> unheld) {
  co_await engine::seconds(delay);
  (this->*show)();
  unheld.set(AdStatus::FAILED);  // a network without an adapter has nothing to show
}

void AdsManager::interstitial_Google() {
  AdsShared& ads = shared(scene());
  show_or_fail(ads.ShowInterstitialAds, ads.CloseInterstitialAds);
}
void AdsManager::interstitial_Orvane() {
  AdsShared& ads = shared(scene());
  show_or_fail(ads.OrvaneShowInterstitial, ads.OrvaneCloseInterstitialAds);
}
// Shows nothing; the FAILED that the caller sees is set by Scheduled().
void AdsManager::interstitial_Facebook() {}
void AdsManager::rewarded_Google() {
  AdsShared& ads = shared(scene());
  show_or_fail(ads.ShowRewardAds, ads.CloseRewardedAds);
}
void AdsManager::rewarded_Orvane() {
  AdsShared& ads = shared(scene());
  // A missing adapter is reported on the interstitial hook for rewarded ads too, because that is
  // where request() waits for both kinds.
  show_or_fail(ads.OrvaneShowRewarded, ads.OrvaneCloseInterstitialAds);
}
void AdsManager::rewarded_Facebook() {}

void AdsManager::Banner(engine::Scene& scene, AdsEnum adsEnum) {
  AdsManager* d = _THIS(scene);
  // Other networks and a missing dispatcher are passed over without a log entry.
  if (adsEnum != AdsEnum::GOOGLE || d == nullptr) return;
  auto sdk = d->scene().services().shared<platform::google_ads::MobileAds>();
  if (!sdk) return;
  // One banner at a time: a new request takes the place of the one before.
  d->banner_.reset();
  d->banner_ = AD_GoogleBannerAds::create(d->scene(), std::move(sdk));
}

void AdsManager::BannerAdsRunning(float height) {
  scene().log().debug("Height : " + ads::number_text(height));
  if (!AdBannerSafeArea(scene()).empty()) AdBannerSafeArea(scene())(height);
}

// A missing overlay is logged and nothing more: request() goes on and the ad is still asked for.
void AdsManager::AdsIsLoadRunning(engine::Scene& scene) {
  AdsManager* d = _THIS(scene);
  auto overlay = d ? d->adLoaded.lock() : nullptr;
  if (!overlay) {
    scene.log().error(std::string("Dummy AdsIsLoadRunning : ") + (d ? "no ad loading overlay in the scene" : "no ad dispatcher"));
    return;
  }
  // A newer request restarts the 3 s: the waiting hide of the one before does nothing.
  const std::uint64_t generation = ++d->overlayGeneration_;
  overlay->show();
  d->node().start(d->AdsIsLoadClose(generation));
}

engine::Routine AdsManager::AdsIsLoadClose(std::uint64_t generation) {
  co_await engine::seconds(3.0);
  // Requests at 0 s and 2 s get generations 1 and 2. The wait that ends at 3 s finds 2 and does
  // nothing; the one that ends at 5 s hides the overlay.
  if (generation == overlayGeneration_) AdsIsLoadDone(scene());
}

// Leaves the generation alone, so a hide that is still waiting runs at its time even after an
// early call here.
void AdsManager::AdsIsLoadDone(engine::Scene& scene) {
  AdsManager* d = _THIS(scene);
  auto overlay = d ? d->adLoaded.lock() : nullptr;
  if (!overlay) {
    scene.log().error(std::string("Dummy AdsIsLoadDone : ") + (d ? "no ad loading overlay in the scene" : "no ad dispatcher"));
    return;
  }
  overlay->hide();
}

void AdsManager::TimeInterval(engine::Scene& scene, double time, std::function<void()> Done) {
  AdsManager* d = _THIS(scene);
  if (d == nullptr) {
    scene.log().error("AdsManager : no ad dispatcher in the scene; the timer was not started");
    return;
  }
  // Timers that have fired stay in the list until the next call removes them here. The others must
  // be kept, because the list owns them.
  std::erase_if(d->timers_, [](const auto& timer) { return timer->fired(); });
  // Negative times become 0 and fractions are cut off: -5 gives 0 ms and 1500.9 gives 1500 ms.
  const auto interval = std::chrono::milliseconds(static_cast<std::int64_t>(std::max(0.0, time)));
  d->timers_.push_back(std::make_unique<platform::OneShotTimer>(interval, std::move(Done)));
}

}  // namespace bv
