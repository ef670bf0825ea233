#include "server/store_sessions.h"

#include <algorithm>

#include "server/random_source.h"
#include "server/token_hash.h"

namespace bv::server {

StoreSessions::StoreSessions(Store& store, SessionLimits limits, std::int64_t touch_after_s,
                             std::uint64_t cap_check_every)
    : store_(store),
      limits_(limits),
      touch_after_s_(std::clamp<std::int64_t>(touch_after_s, 0, limits.idle_s / 2)),
      cap_check_every_(std::max<std::uint64_t>(1, cap_check_every)) {}

std::string StoreSessions::open(std::int32_t user_id, std::int64_t now) {
  std::string token = secure_token(32);  // 256 bits
  const std::string hash = sha256_hex(token);
  const std::int64_t expired_at = now - limits_.idle_s;
  store_.write([&](StoreTx& tx) {
    tx.add_session(hash, user_id, now);
    tx.trim_sessions(user_id, static_cast<std::int64_t>(limits_.per_user), expired_at);
  });
  if (++opened_ % cap_check_every_ == 0) {
    store_.write([&](StoreTx& tx) {
      const std::int64_t over = tx.live_sessions(expired_at) - static_cast<std::int64_t>(limits_.max_sessions);
      if (over > 0) tx.drop_least_used_sessions(over);
    });
  }
  return token;
}

std::optional<std::int32_t> StoreSessions::user_of(std::string_view token, std::int64_t now) {
  const std::string hash = sha256_hex(token);
  std::optional<StoredSession> found;
  store_.read([&](StoreTx& tx) { found = tx.find_session(hash); });
  if (!found || now - found->last_used >= limits_.idle_s) return std::nullopt;
  if (now - found->last_used >= touch_after_s_) store_.write([&](StoreTx& tx) { tx.touch_session(hash, now); });
  return found->user_id;
}

std::size_t StoreSessions::size(std::int64_t now) {
  std::int64_t count = 0;
  store_.read([&](StoreTx& tx) { count = tx.live_sessions(now - limits_.idle_s); });
  return static_cast<std::size_t>(count);
}

}  // namespace bv::server
