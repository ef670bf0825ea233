#include "session/session.h"

namespace bv {

void SharedHooks::clear() {
  Push.clear();
  Pop.clear();
  Share.clear();
  Coin.clear();
  Life.clear();
  Bomb.clear();
  Pass.clear();
  PurchasedItemsOpen.clear();
  CollectPopUpOpen.clear();
  Toast.clear();
  SetLevelDetail.clear();
}

void AdsShared::clear() {
  for (ShowHook* h : {&RequestBannerAds, &ClearBannerAds, &ShowBannerAds, &HideBannerAds, &ShowInterstitialAds,
                      &HideInterstitialAds, &ShowRewardAds, &OrvaneShowBanner, &OrvaneShowInterstitial, &OrvaneShowRewarded})
    h->clear();
  for (OutcomeHook* h : {&CloseInterstitialAds, &CloseRewardedAds, &OrvaneCloseInterstitialAds}) h->clear();
  BannerAdsRunning.clear();
  AdBannerSafeArea.clear();
  isRewarded = false;
}

void DownloadShared::clear() {
  DownloadSucess.clear();
  AlreadyDownloaded.clear();
  StartDownload.clear();
  downloadProgress = 0;
  downloadCounter = 0;
}

void Session::reset() {
  // Cleared in place: handlers of an invocation under way see themselves detached.
  hooks.clear();
  ads.clear();
  downloads.clear();
  state = AppState{};
  registered.clear();
}

Session& session() {
  static Session the_session;
  return the_session;
}

}  // namespace bv
