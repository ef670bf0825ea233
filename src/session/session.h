#pragma once
// Everything the game's screens share during one run: the app state, the class-level hooks and
// holders, and the objects registered as the one of their kind. Classes keep their own names
// for these (Director::whichMainLevel(), SplashScreen::GetUser(), CoinPanel::UpdateCoin()) as
// thin accessors into this one object; reset() starts a run, or a test, from nothing.
#include "session/ads_shared.h"
#include "session/app_state.h"
#include "session/download_shared.h"
#include "session/first_of_kind.h"
#include "session/shared_hooks.h"

namespace bv {

struct Session {
  AppState state;
  SharedHooks hooks;
  AdsShared ads;
  DownloadShared downloads;
  FirstOfKind registered;

  void reset();
};

// The run's session. Used on the frame thread only.
Session& session();

}  // namespace bv
