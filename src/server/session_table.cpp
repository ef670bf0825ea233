/*
 * Keeps sessions in one list ordered by use, with two indexes of iterators into it, by token and
 * by user. Opening a session or looking one up moves it to the back of both the main list and its
 * user's list, so the fronts are what the limits remove. The public methods hold the mutex
 * throughout; erase() and expire() take no lock and rely on the caller's.
 */
#include "server/session_table.h"

#include <algorithm>

#include "server/random_source.h"

namespace bv::server {
namespace {

std::string_view trim(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
  return s;
}

}  // namespace

std::string SessionTable::open(std::int32_t user_id, std::int64_t now) {
  std::string token = secure_token(32);  // 256 bits
  std::lock_guard lock(mutex_);
  expire(now);
  const auto it = by_use_.insert(by_use_.end(), Entry{std::move(token), user_id, now, {}});
  auto& mine = by_user_[user_id];
  it->in_user = mine.insert(mine.end(), it);
  by_token_.emplace(it->token, it);
  // Copied before the evictions, which remove the new session itself when a limit is 0.
  std::string out = it->token;
  // One removal is enough, as each call adds one session: with per_user 64, the 65th pushes out
  // the first. It may also drop the user's list, so `mine` must not be used after this.
  if (mine.size() > limits_.per_user) erase(mine.front());
  while (by_use_.size() > limits_.max_sessions) erase(by_use_.begin());
  return out;
}

std::optional<std::int32_t> SessionTable::user_of(std::string_view token, std::int64_t now) {
  std::lock_guard lock(mutex_);
  const auto found = by_token_.find(token);
  if (found == by_token_.end()) return std::nullopt;
  const Order::iterator it = found->second;
  // The limit itself counts as expired: with idle_s 100, a session last used at 50 is live at 149
  // and gone at 150.
  if (now - it->last_used >= limits_.idle_s) {
    erase(it);
    return std::nullopt;
  }
  // Threads may reach the lock out of order, so an earlier `now` must not turn the time back.
  it->last_used = std::max(it->last_used, now);
  // Splicing relinks the node without moving the entry, so iterators and the token views used as
  // keys stay valid.
  by_use_.splice(by_use_.end(), by_use_, it);
  auto& mine = by_user_[it->user_id];
  mine.splice(mine.end(), mine, it->in_user);
  return it->user_id;
}

std::size_t SessionTable::size(std::int64_t now) {
  std::lock_guard lock(mutex_);
  expire(now);
  return by_use_.size();
}

void SessionTable::erase(Order::iterator it) {
  // The token index goes first, since its key is a view into the entry; the entry itself is freed
  // last.
  by_token_.erase(std::string_view(it->token));
  const auto mine = by_user_.find(it->user_id);
  mine->second.erase(it->in_user);
  if (mine->second.empty()) by_user_.erase(mine);
  by_use_.erase(it);
}

void SessionTable::expire(std::int64_t now) {
  while (!by_use_.empty() && now - by_use_.front().last_used >= limits_.idle_s) erase(by_use_.begin());
}

std::vector<std::string> session_cookies(std::string_view header) {
  std::vector<std::string> found;
  std::size_t start = 0;
  // The last pair sets `start` to size + 1, which ends the loop: in "a=1; bv_session=x" (17
  // characters) it goes 0, 4, 18.
  while (start <= header.size()) {
    const std::size_t end = std::min(header.find(';', start), header.size());
    const std::string_view pair = trim(header.substr(start, end - start));
    start = end + 1;
    const std::size_t eq = pair.find('=');
    if (eq == std::string_view::npos || trim(pair.substr(0, eq)) != SessionTable::cookie_name) continue;
    found.emplace_back(trim(pair.substr(eq + 1)));
  }
  return found;
}

std::string session_set_cookie(std::string_view token) {
  return std::string(SessionTable::cookie_name) + "=" + std::string(token) + "; Path=/; HttpOnly; SameSite=Strict";
}

}  // namespace bv::server
