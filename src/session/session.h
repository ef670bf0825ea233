#pragma once
// Everything the game's screens share while their scene lives: the app state, the hooks through
// which screens meet, and the objects registered as the one of their kind. The scene owns it,
// as one of its services, made at its first use; a new scene starts from nothing. Classes keep
// their own names for these (Director::whichMainLevel(scene), SplashScreen::GetUser(scene),
// CoinPanel::UpdateCoin(scene)) as thin accessors into it.
#include "session/ads_shared.h"
#include "session/app_state.h"
#include "session/download_shared.h"
#include "session/first_of_kind.h"
#include "session/shared_hooks.h"

namespace bv::engine {
class Scene;
}

namespace bv {

struct Session {
  AppState state;
  SharedHooks hooks;
  AdsShared ads;
  DownloadShared downloads;
  FirstOfKind registered;
};

// The session of `scene`. Used on the frame thread only (and by the loading thread while it
// builds the scene).
Session& session(engine::Scene& scene);

}  // namespace bv
