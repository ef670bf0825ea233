#include "shell/splash_screen.h"

#include "engine/log.h"
#include "engine/node.h"
#include "engine/scene.h"
#include "service/protocol/codec.h"
#include "platform/settings/settings.h"
#include "service/web.h"
#include "shell/ui_manager.h"

namespace bv {

void SplashScreen::on_create() { backoff_ = RetryBackoff::from_settings(scene().services().get<platform::Settings>()); }

void SplashScreen::on_show() { node().start(WaitForSplash()); }

engine::Routine SplashScreen::WaitForSplash() {
  co_await engine::seconds(2.0);
  send_login();
}

engine::Routine SplashScreen::CallAPI() {
  co_await engine::end_of_frame();
  // The first retry goes out at the end of the frame; later ones after a growing pause.
  if (const double pause = backoff_.failed(); pause > 0) co_await engine::seconds(pause);
  send_login();
}

void SplashScreen::send_login() {
  if (Web::Instance == nullptr) {
    scene().log().error("SplashScreen : no service client in the scene");
    return;
  }
  Web::Instance->Call_Login([this](const std::string& data) { CallSucess(data); });
}

void SplashScreen::CallSucess(const std::string& data) {
  scene().log().info(data);
  try {
    GetUser() = protocol::decode<protocol::WrapperUser>(data);
    if (!GetUser()) throw protocol::DecodeError("empty answer: no login record");
    if (GetUser()->sucess == 2) {
      backoff_.succeeded();
      node().hide();
      if (UIManager::Instance)
        if (auto loading = UIManager::Instance->loadingScreen.lock()) loading->show();
      return;
    }
  } catch (const protocol::DecodeError& e) {
    scene().log().error(e.what());
  }
  node().start(CallAPI());
}

}  // namespace bv
