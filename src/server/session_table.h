#pragma once

#include <cstddef>
#include <cstdint>
#include <list>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "server/session_store.h"

namespace bv::server {

// Sessions in this process's memory, so a restart of the service asks every client to log in
// again (the game logs in at each start). Tokens are kept in order of their last use, so
// expiry and eviction take the one unused longest from the front.
class SessionTable final : public SessionStore {
 public:
  static constexpr std::string_view cookie_name = "bv_session";

  explicit SessionTable(SessionLimits limits = {}) : limits_(limits) {}

  std::string open(std::int32_t user_id, std::int64_t now) override;
  std::optional<std::int32_t> user_of(std::string_view token, std::int64_t now) override;
  std::size_t size(std::int64_t now) override;

 private:
  struct Entry;
  using Order = std::list<Entry>;
  struct Entry {
    std::string token;
    std::int32_t user_id = 0;
    std::int64_t last_used = 0;
    std::list<Order::iterator>::iterator in_user;  // its place among its user's sessions
  };

  void erase(Order::iterator it);
  void expire(std::int64_t now);

  SessionLimits limits_;
  std::mutex mutex_;
  Order by_use_;  // least recently used first
  std::unordered_map<std::string_view, Order::iterator> by_token_;  // keys point into by_use_
  std::unordered_map<std::int32_t, std::list<Order::iterator>> by_user_;  // least recently used first
};

// Every value of the session cookie in a Cookie request header (a client may hold more
// than one, e.g. from two services on one host).
std::vector<std::string> session_cookies(std::string_view cookie_header);

// The Set-Cookie value that hands a token to the client.
std::string session_set_cookie(std::string_view token);

}  // namespace bv::server
