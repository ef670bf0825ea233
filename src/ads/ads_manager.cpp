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
bool& AdsManager::isRewarded(engine::Scene& scene) { return shared(scene).isRewarded; }
engine::Hook<float>& AdsManager::AdBannerSafeArea(engine::Scene& scene) { return shared(scene).AdBannerSafeArea; }

void AdsManager::bind(engine::Fields& fields) {
  fields.ref("adLoaded", adLoaded);
  fields.number("delay", delay);
}

void AdsManager::on_create() {
  registration_ = session(scene()).registered.claim(this);
  if (const auto* settings = scene().services().get<platform::Settings>()) adsID = AdsID::from_settings(*settings);
  // The shared record is the first one made; this one serves only when there is none.
  ids_registration_ = session(scene()).registered.claim(&adsID);
}

// After every object of the scene has been created.
void AdsManager::on_first_frame() { start_networks(); }

void AdsManager::start_networks() {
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
  Banner(scene(), AdsEnum::GOOGLE);
}

void AdsManager::Interstitial(engine::Scene& scene, AdsEnum adsEnum, Close close) {
  AdsIsLoadRunning(scene);
  AdsShared& ads = shared(scene);
  switch (adsEnum) {
    case AdsEnum::FACEBOOK: request(scene, &AdsManager::interstitial_Facebook, nullptr, std::move(close)); break;
    case AdsEnum::ORVANE: request(scene, &AdsManager::interstitial_Orvane, &ads.OrvaneCloseInterstitialAds, std::move(close)); break;
    case AdsEnum::GOOGLE: request(scene, &AdsManager::interstitial_Google, &ads.CloseInterstitialAds, std::move(close)); break;
  }
}

void AdsManager::Rewarded(engine::Scene& scene, AdsEnum adsEnum, Close close) {
  AdsIsLoadRunning(scene);
  AdsShared& ads = shared(scene);
  switch (adsEnum) {
    case AdsEnum::FACEBOOK: request(scene, &AdsManager::rewarded_Facebook, nullptr, std::move(close)); break;
    case AdsEnum::ORVANE: request(scene, &AdsManager::rewarded_Orvane, &ads.OrvaneCloseInterstitialAds, std::move(close)); break;
    case AdsEnum::GOOGLE: request(scene, &AdsManager::rewarded_Google, &ads.CloseRewardedAds, std::move(close)); break;
  }
}

// The caller's handler replaces whatever waits on the network's outcome hook; a network with no
// hook (FACEBOOK) keeps it with its scheduled show.
void AdsManager::request(engine::Scene& scene, Show show, OutcomeHook* hook, Close close) {
  AdsManager* d = _THIS(scene);
  if (d == nullptr) {
    scene.log().error("AdsManager : no ad dispatcher in the scene; the ad was not asked for");
    return;
  }
  if (hook) {
    hook->clear();
    d->waiting_[hook] = close ? hook->attach(std::move(close)) : engine::Connection{};
    close = nullptr;
  }
  d->node().start(d->Scheduled(show, std::move(close)));
}

engine::Routine AdsManager::Scheduled(Show show, Close unheld) {
  co_await engine::seconds(delay);
  (this->*show)();
  if (unheld) unheld(AdStatus::FAILED);  // a network without an adapter has nothing to show
}

void AdsManager::interstitial_Google() {
  AdsShared& ads = shared(scene());
  show_or_fail(ads.ShowInterstitialAds, ads.CloseInterstitialAds);
}
void AdsManager::interstitial_Orvane() {
  AdsShared& ads = shared(scene());
  show_or_fail(ads.OrvaneShowInterstitial, ads.OrvaneCloseInterstitialAds);
}
void AdsManager::interstitial_Facebook() {}
void AdsManager::rewarded_Google() {
  AdsShared& ads = shared(scene());
  show_or_fail(ads.ShowRewardAds, ads.CloseRewardedAds);
}
void AdsManager::rewarded_Orvane() {
  AdsShared& ads = shared(scene());
  show_or_fail(ads.OrvaneShowRewarded, ads.OrvaneCloseInterstitialAds);
}
void AdsManager::rewarded_Facebook() {}

void AdsManager::Banner(engine::Scene& scene, AdsEnum adsEnum) {
  AdsManager* d = _THIS(scene);
  if (adsEnum != AdsEnum::GOOGLE || d == nullptr) return;
  auto sdk = d->scene().services().shared<platform::google_ads::MobileAds>();
  if (!sdk) return;
  // One banner at a time: a new request takes the place of the one before.
  d->banner_.reset();
  d->banner_ = AD_GoogleBannerAds::create(d->scene(), std::move(sdk));
}

void AdsManager::SequenceRewarded(engine::Scene& scene, Close status) {
  auto second = [&scene, status](AdStatus outcome) {
    ShowToast::Toast(scene)("ORVANE_" + name_of(outcome));
    if (status) status(outcome);
  };
  Rewarded(scene, AdsEnum::FACEBOOK, [&scene, status, second](AdStatus outcome) {
    ShowToast::Toast(scene)("FB_" + name_of(outcome));
    if (outcome == AdStatus::DONE) {
      if (status) status(AdStatus::DONE);
      return;
    }
    Rewarded(scene, AdsEnum::ORVANE, second);
  });
}

void AdsManager::BannerAdsRunning(float height) {
  scene().log().info("Height : " + ads::number_text(height));
  if (!AdBannerSafeArea(scene()).empty()) AdBannerSafeArea(scene())(height);
}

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
  if (generation == overlayGeneration_) AdsIsLoadDone(scene());
}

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
  std::erase_if(d->timers_, [](const auto& timer) { return timer->fired(); });
  const auto interval = std::chrono::milliseconds(static_cast<std::int64_t>(std::max(0.0, time)));
  d->timers_.push_back(std::make_unique<platform::OneShotTimer>(interval, std::move(Done)));
}

}  // namespace bv
