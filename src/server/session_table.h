#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace bv::server {

// Login sessions: random tokens, each naming one user. Kept in memory only, so a restart
// of the service asks every client to log in again (the game logs in at each start).
class SessionTable {
 public:
  static constexpr std::string_view cookie_name = "bv_session";
  // Older sessions of a user beyond this many are forgotten.
  static constexpr std::size_t sessions_per_user = 64;

  std::string open(std::int32_t user_id);
  std::optional<std::int32_t> user_of(std::string_view token) const;

 private:
  mutable std::mutex mutex_;
  std::unordered_map<std::string, std::int32_t> users_;
  std::unordered_map<std::int32_t, std::deque<std::string>> tokens_;
};

// Every value of the session cookie in a Cookie request header (a client may hold more
// than one, e.g. from two services on one host).
std::vector<std::string> session_cookies(std::string_view cookie_header);

// The Set-Cookie value that hands a token to the client.
std::string session_set_cookie(std::string_view token);

}  // namespace bv::server
