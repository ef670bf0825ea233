#pragma once

#include <atomic>
#include <cstdint>
#include <mutex>
#include <optional>
#include <string>
#include <unordered_map>

#include "server/session_store.h"
#include "server/store.h"

namespace bv::server {

// Sessions kept in the store, so that every service process on one store serves every
// player, and a process that restarts or dies loses no session. The store holds only the
// SHA-256 of each token. The limits are those of the in-memory table, with two allowances for
// the store's sake: a use is written down only when the last one written is `touch_after_s`
// old or more (so idle expiry and eviction order are exact to that much), and the global cap
// is checked every `cap_check_every` logins (so the table may pass it by that many). A session
// found in the store is taken without asking again for `cache_s` seconds, so a player's burst
// of requests asks the store once; a session another process evicted meanwhile is taken here
// that much longer.
class StoreSessions final : public SessionStore {
 public:
  StoreSessions(Store& store, SessionLimits limits, std::int64_t touch_after_s = 60, std::uint64_t cap_check_every = 64,
                std::int64_t cache_s = 2);

  std::string open(std::int32_t user_id, std::int64_t now) override;
  std::optional<std::int32_t> user_of(std::string_view token, std::int64_t now) override;
  std::size_t size(std::int64_t now) override;

 private:
  struct Known {
    std::int32_t user_id = 0;
    std::int64_t last_used = 0;  // as the store has it
    std::int64_t checked_at = 0;
  };
  std::optional<Known> known(const std::string& hash, std::int64_t now);
  void remember(const std::string& hash, const Known& session);

  Store& store_;
  SessionLimits limits_;
  std::int64_t touch_after_s_;
  std::uint64_t cap_check_every_;
  std::int64_t cache_s_;
  std::atomic<std::uint64_t> opened_ = 0;
  std::mutex mutex_;  // guards known_
  std::unordered_map<std::string, Known> known_;
};

}  // namespace bv::server
