#include "shell/loading_screen.h"

#include "economy/counter_panels.h"
#include "engine/log.h"
#include "engine/node.h"
#include "engine/scene.h"
#include "engine/tween.h"
#include "shell/director.h"
#include "session/session.h"
#include "shell/splash_screen.h"

namespace bv {

// Runs on the first showing only (creation happens then).
void LoadingScreen::on_create() {
  Director::CheckDailyReward(scene());
  progress->image->fill_amount = 0;
  engine::Sequence fill;
  // The bar is this screen's own, so its tween ends with it.
  fill.fill_to(progress.lock(), 1.0f, 2.0).on_complete([this] {
    node().hide();
    mainScreen->show();
  });
  scene().tweens().play(std::move(fill));
  // The service's balance replaces the local one on every start.
  const auto& login = SplashScreen::GetUser(scene());
  if (login && login->user) {
    CoinPanel::CoinValue(scene(), login->user->user_coin);
  } else {
    scene().log().warning("LoadingScreen : the accepted login carried no user record; keeping the local coin balance");
  }
  session(scene()).hooks.LoggedIn();
}

}  // namespace bv
