#pragma once
// The advertising subsystem's class-level state: the network adapters' show and outcome hooks,
// the banner's height hook and the reward flag. The adapters fill the show hooks, the
// dispatcher sets the outcome hooks to its callers' handlers.
#include <cstdint>

#include "engine/hook.h"
#include "session/held.h"

namespace bv {

class AdsManager;

// An ad network.
enum class AdsEnum : std::int32_t { GOOGLE = 1, ORVANE = 2, FACEBOOK = 3 };
// The outcome of one full-screen ad request.
enum class AdStatus : std::int32_t { DONE = 0, FAILED = -1, SKIP = 1 };

using ShowHook = engine::Hook<>;
using OutcomeHook = engine::Hook<AdStatus>;

struct AdsShared {
  // The Google banner: request, clear, show, hide; and its height each time it is shown.
  ShowHook RequestBannerAds;
  ShowHook ClearBannerAds;
  ShowHook ShowBannerAds;
  ShowHook HideBannerAds;
  engine::Hook<float> BannerAdsRunning;
  // The Google interstitial and rewarded video.
  ShowHook ShowInterstitialAds;
  ShowHook HideInterstitialAds;
  OutcomeHook CloseInterstitialAds;
  ShowHook ShowRewardAds;
  OutcomeHook CloseRewardedAds;
  // The second network; one outcome hook serves its interstitial and rewarded placements.
  ShowHook OrvaneShowBanner;
  ShowHook OrvaneShowInterstitial;
  ShowHook OrvaneShowRewarded;
  OutcomeHook OrvaneCloseInterstitialAds;
  // The dispatcher's banner height, passed on to whatever keeps content above the banner.
  engine::Hook<float> AdBannerSafeArea;
  // True once the latest rewarded ad has paid its reward; nothing reads it.
  Held<bool, AdsManager> isRewarded;
};

}  // namespace bv
