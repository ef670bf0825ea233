#pragma once
// A session the service no longer knows (expired when idle, or evicted from its full table) is
// refused with HTTP 403. The game then logs in again by its device, silently, and the request
// that was refused goes out once more with the new session.
#include "engine/routine.h"
#include "platform/http/http_client.h"

namespace bv {

namespace engine {
class Scene;
}

// Whether the service refused the request's session.
[[nodiscard]] bool session_refused(const platform::HttpResult& result);

// Logs in by the device and keeps the new login; false when the login failed or was refused
// (the request then stands as refused).
engine::Task<bool> log_in_again(engine::Scene& scene);

}  // namespace bv
