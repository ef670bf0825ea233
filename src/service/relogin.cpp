#include "service/relogin.h"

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
}

bool session_refused(const platform::HttpResult& result) { return result.ok && result.status == kSessionRefused; }

engine::Task<bool> log_in_again(engine::Scene& scene) {
  Web* web = Web::Instance(scene);
  if (web == nullptr) co_return false;
  scene.log().info("Web : the service refused the session; logging in again");
  Call login = web->Call_Login();
  const std::string text = co_await login;
  log_answer(scene.log(), "Login again : ", text);
  try {
    std::optional<protocol::WrapperUser> answer = protocol::decode<protocol::WrapperUser>(text);
    if (answer && answer->sucess == 2) {
      session(scene).hooks.LoggedInAgain(*answer);
      co_return true;
    }
  } catch (const protocol::DecodeError& e) {
    scene.log().error(loggable_answer(e.what()));
  }
  scene.log().warning("Web : logging in again failed; the refused request stands");
  co_return false;
}

}  // namespace bv
