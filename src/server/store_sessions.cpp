/*
 * Issues session tokens and resolves them to users through the store, with a brief local cache in
 * front. A lookup hashes the token, tries the cache, then the store, applies the idle limit and at
 * intervals writes the use back. The mutex covers the cache alone and is not held during store
 * calls.
 */
#include "server/store_sessions.h"

#include <algorithm>

#include "server/random_source.h"
#include "server/token_hash.h"

namespace bv::server {

namespace {

// Beyond this many remembered sessions the memory starts anew.
constexpr std::size_t max_known = 100000;

}  // namespace

// The touch interval is held to half the idle limit, so that steady use is written down before the
// session expires: idle_s 100 turns 60 into 50. cap_check_every is a divisor and so at least 1.
StoreSessions::StoreSessions(Store& store, SessionLimits limits, std::int64_t touch_after_s,
                             std::uint64_t cap_check_every, std::int64_t cache_s)
    : store_(store),
      limits_(limits),
      touch_after_s_(std::clamp<std::int64_t>(touch_after_s, 0, limits.idle_s / 2)),
      cap_check_every_(std::max<std::uint64_t>(1, cap_check_every)),
      cache_s_(std::max<std::int64_t>(0, cache_s)) {}

std::optional<StoreSessions::Known> StoreSessions::known(const std::string& hash, std::int64_t now) {
  if (cache_s_ == 0) return std::nullopt;
  const std::lock_guard lock(mutex_);
  const auto it = known_.find(hash);
  // An entry checked later than `now`, as after a clock set back, counts as stale.
  if (it == known_.end() || now - it->second.checked_at >= cache_s_ || now < it->second.checked_at) return std::nullopt;
  return it->second;
}

void StoreSessions::remember(const std::string& hash, const Known& session) {
  if (cache_s_ == 0) return;
  const std::lock_guard lock(mutex_);
  if (known_.size() >= max_known) known_.clear();
  known_[hash] = session;
}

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
  std::optional<Known> session = known(hash, now);
  if (!session) {
    std::optional<StoredSession> found;
    store_.read([&](StoreTx& tx) { found = tx.find_session(hash); });
    if (!found) return std::nullopt;
    session = Known{found->user_id, found->last_used, now};
  }
  if (now - session->last_used >= limits_.idle_s) return std::nullopt;
  // A session opened at 0 and used at 30 and 60 is written at 60 only, with an interval of 60.
  if (now - session->last_used >= touch_after_s_) {
    store_.write([&](StoreTx& tx) { tx.touch_session(hash, now); });
    session->last_used = now;
  }
  // A cached entry keeps its checked_at, so constant use does not put off the next look in the
  // store.
  remember(hash, *session);
  return session->user_id;
}

std::size_t StoreSessions::size(std::int64_t now) {
  std::int64_t count = 0;
  store_.read([&](StoreTx& tx) { count = tx.live_sessions(now - limits_.idle_s); });
  return static_cast<std::size_t>(count);
}

}  // namespace bv::server
