#include "shell/splash_screen.h"

#include <chrono>
#include <functional>
#include <string>

#include "engine/log.h"
#include "engine/node.h"
#include "engine/scene.h"
#include "i18n/messages.h"
#include "service/answer_log.h"
#include "service/web.h"
#include "session/session.h"
#include "shell/show_toast.h"

namespace bv {

namespace {

// Whole minutes, rounded up, once a wait is longer than two.
std::string wait_text(std::int32_t seconds) {
  if (seconds <= 120) return std::to_string(seconds) + " s";
  return std::to_string((seconds + 59) / 60) + " min";
}

}  // namespace

const std::optional<protocol::WrapperUser>& SplashScreen::GetUser(engine::Scene& scene) { return session(scene).state.getUser.get(); }

void SplashScreen::KeepLogin(engine::Scene& scene, std::optional<protocol::WrapperUser> answer) {
  session(scene).state.getUser.set(std::move(answer));
}

void SplashScreen::on_create() {
  logged_in_again_ = session(scene()).hooks.LoggedInAgain.attach([this](const protocol::WrapperUser& answer) {
    KeepLogin(scene(), answer);
  });
}

void SplashScreen::on_show() { node().start(WaitForSplash()); }

// The login goes out 2 s after the screen is shown; a refused one again at the end of the
// frame, and from the second refusal in a row after a growing pause.
engine::Routine SplashScreen::WaitForSplash() {
  co_await engine::seconds(2.0);
  if (Web::Instance(scene()) == nullptr) {
    scene().log().error("SplashScreen : no service client in the scene");
    co_return;
  }
  for (;;) {
    // The plan's lambdas are made in a statement of their own: no temporary of theirs lives in
    // the routine's frame across its waits.
    auto login = ask<protocol::WrapperUser>(scene(), {
        .ask = [this] { return Web::Ask(scene(), &Web::Call_Login); },
        .first_retry = RetryTiming::end_of_frame(),
        .heard = [this](const std::string& text) {
          // At info (unlike the other answers): the login's outcome is what --verbose and a web
          // page's console are read for.
          log_answer(scene().log(), "", text, engine::LogLevel::info);
          if (text.empty()) KeepLogin(scene(), std::nullopt);  // no answer holds no login
        },
        .accept = [this](const protocol::WrapperUser& answer) { return CallSucess(answer) || answer.retry_after > 0; },
        .what = "login record",
    });
    const protocol::WrapperUser answer = co_await login;
    if (answer.sucess == 2) break;
    scene().log().warning("SplashScreen : login refused (" + answer.message + "); again in " +
                          std::to_string(answer.retry_after) + " s");
    ShowToast::Toast(scene())(i18n::format(i18n::tr(scene(), kAccountLimit), {wait_text(answer.retry_after)}));
    auto waiting = WaitToLogIn(answer.retry_after);
    co_await waiting;
  }
  node().hide();
  loadingScreen->show();
}

engine::Routine SplashScreen::WaitToLogIn(std::int32_t seconds) {
  const auto due = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
  co_await engine::seconds(seconds);
  std::function<bool()> passed = [due] { return std::chrono::steady_clock::now() >= due; };
  co_await engine::until(std::move(passed));
}

bool SplashScreen::CallSucess(const protocol::WrapperUser& answer) {
  KeepLogin(scene(), answer);
  return answer.sucess == 2;
}

}  // namespace bv
