#pragma once

#include <atomic>
#include <cstdint>

#include "server/session_store.h"
#include "server/store.h"

namespace bv::server {

// Sessions kept in the store, so that every service process on one store serves every
// player, and a process that restarts or dies loses no session. The store holds only the
// SHA-256 of each token. The limits are those of the in-memory table, with two allowances for
// the store's sake: a use is written down only when the last one written is `touch_after_s`
// old or more (so idle expiry and eviction order are exact to that much), and the global cap
// is checked every `cap_check_every` logins (so the table may pass it by that many).
class StoreSessions final : public SessionStore {
 public:
  StoreSessions(Store& store, SessionLimits limits, std::int64_t touch_after_s = 60, std::uint64_t cap_check_every = 64);

  std::string open(std::int32_t user_id, std::int64_t now) override;
  std::optional<std::int32_t> user_of(std::string_view token, std::int64_t now) override;
  std::size_t size(std::int64_t now) override;

 private:
  Store& store_;
  SessionLimits limits_;
  std::int64_t touch_after_s_;
  std::uint64_t cap_check_every_;
  std::atomic<std::uint64_t> opened_ = 0;
};

}  // namespace bv::server
