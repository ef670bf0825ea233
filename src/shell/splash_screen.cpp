#include "shell/splash_screen.h"

#include "engine/log.h"
#include "engine/node.h"
#include "engine/scene.h"
#include "platform/settings/settings.h"
#include "service/answer_log.h"
#include "service/web.h"
#include "session/session.h"

namespace bv {

std::optional<protocol::WrapperUser>& SplashScreen::GetUser(engine::Scene& scene) { return session(scene).state.getUser; }

void SplashScreen::on_show() { node().start(WaitForSplash()); }

// The login goes out 2 s after the screen is shown; a refused one again at the end of the
// frame, and from the second refusal in a row after a growing pause.
engine::Routine SplashScreen::WaitForSplash() {
  co_await engine::seconds(2.0);
  if (Web::Instance(scene()) == nullptr) {
    scene().log().error("SplashScreen : no service client in the scene");
    co_return;
  }
  AskPlan<protocol::WrapperUser> login{
      .ask = [this] {
        Web* web = Web::Instance(scene());
        return web ? web->Call_Login() : Call{};
      },
      .first_retry = RetryTiming::end_of_frame(),
      .heard = [this](const std::string& text) { log_answer(scene().log(), "", text); },
      .use = [this](std::optional<protocol::WrapperUser> answer) { return CallSucess(std::move(answer)); },
  };
  const auto* settings = scene().services().get<platform::Settings>();
  node().start(ask_until(std::move(login), RetryBackoff::from_settings(settings), scene().log(),
                          decode_limits(settings)));
}

Verdict SplashScreen::CallSucess(std::optional<protocol::WrapperUser> answer) {
  auto& held = GetUser(scene());
  held = std::move(answer);
  if (!held) throw protocol::DecodeError("empty answer: no login record");
  if (held->sucess != 2) return Verdict::ask_again;
  node().hide();
  loadingScreen->show();
  return Verdict::done;
}

}  // namespace bv
