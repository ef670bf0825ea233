/*
 * Supplies the steps log_in_again runs: send_login_again starts the login call, then
 * keep_login_again decodes its text and hands an accepted answer to the session's LoggedInAgain
 * hook. Failure at either step is reported by the return value, an empty optional or false.
 */
#include "service/relogin.h"

#include <optional>
#include <string>

#include "engine/log.h"
#include "engine/scene.h"
#include "service/answer_log.h"
#include "service/protocol/codec.h"
#include "service/protocol/user_records.h"
#include "service/web.h"
#include "session/session.h"

namespace bv {

namespace {

constexpr int kSessionRefused = 403;

// The accepted login in `text`, if it is one.
std::optional<protocol::WrapperUser> accepted_login(engine::Log& log, const std::string& text) {
  try {
    std::optional<protocol::WrapperUser> answer = protocol::decode<protocol::WrapperUser>(text);
    // Only 2 counts as logged in; any other decoded answer falls through to nullopt.
    if (answer && answer->sucess == 2) return answer;
  } catch (const protocol::DecodeError& e) {
    // A decode error is logged and ends as nullopt, so the caller treats malformed text like a
    // refused login.
    log.error(loggable_answer(e.what()));
  }
  return std::nullopt;
}

}  // namespace

// ok must hold together with the 403, so a result without ok is not taken as a refused session.
bool session_refused(const platform::HttpResult& result) { return result.ok && result.status == kSessionRefused; }

std::optional<Call> send_login_again(engine::Scene& scene) {
  Web* web = Web::Instance(scene);
  if (web == nullptr) return std::nullopt;
  scene.log().info("Web : the service refused the session; logging in again");
  return web->Call_Login();
}

bool keep_login_again(engine::Scene& scene, const std::string& text) {
  log_answer(scene.log(), "Login again : ", text);
  const std::optional<protocol::WrapperUser> answer = accepted_login(scene.log(), text);
  if (!answer) {
    scene.log().warning("Web : logging in again failed; the refused request stands");
    return false;
  }
  session(scene).hooks.LoggedInAgain(*answer);
  return true;
}

}  // namespace bv
