#pragma once
// A session the service no longer knows (expired when idle, or evicted from its full table) is
// refused with HTTP 403. The game then logs in again by its device, silently, and the request
// that was refused goes out once more with the new session.
#include <optional>
#include <string>
#include <utility>

#include "engine/routine.h"
#include "platform/http/http_client.h"
#include "service/call.h"

namespace bv {

namespace engine {
class Scene;
}

// Whether the service refused the request's session.
[[nodiscard]] bool session_refused(const platform::HttpResult& result);

// The login sent again; none without a service client.
[[nodiscard]] std::optional<Call> send_login_again(engine::Scene& scene);
// Keeps an accepted login in `text` (the LoggedInAgain hook); false for any other answer.
bool keep_login_again(engine::Scene& scene, const std::string& text);

// Logs in by the device and keeps the new login; false when the login failed or was refused
// (the request then stands as refused). Inline: the coroutine is compiled where the asking is.
inline engine::Task<bool> log_in_again(engine::Scene& scene) {
  std::optional<Call> sent = send_login_again(scene);
  if (!sent) co_return false;
  Call login = std::move(*sent);
  const std::string text = co_await login;
  co_return keep_login_again(scene, text);
}

}  // namespace bv
