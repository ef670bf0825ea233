#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace bv::server {

// How long sessions live and how many there are. The same for every place sessions are kept.
struct SessionLimits {
  std::int64_t idle_s = 30 * 24 * 3600;  // a session unused this long is gone
  std::size_t max_sessions = 100000;     // beyond this, the one unused longest goes first
  std::size_t per_user = 64;             // beyond this, the user's one unused longest goes
};

// Login sessions: random tokens, each naming one user, kept for the service's routes.
// Implementations keep them where they like (this process's memory, a database shared by
// several processes); each applies the limits as it opens and looks up sessions, and is
// safe to call from several threads at once. `now` is the service's clock, in seconds.
class SessionStore {
 public:
  virtual ~SessionStore() = default;
  // A new session of the user; its token is what the cookie carries.
  virtual std::string open(std::int32_t user_id, std::int64_t now) = 0;
  // The user of a live session, which counts as a use of it; nothing for an unknown or
  // expired token.
  virtual std::optional<std::int32_t> user_of(std::string_view token, std::int64_t now) = 0;
  // Live sessions, for the limits' tests.
  virtual std::size_t size(std::int64_t now) = 0;
};

}  // namespace bv::server
