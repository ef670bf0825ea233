#include "server/session_table.h"

#include "server/random_source.h"

namespace bv::server {
namespace {

std::string_view trim(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
  return s;
}

}  // namespace

std::string SessionTable::open(std::int32_t user_id) {
  std::string token = secure_token(32);  // 256 bits
  std::lock_guard lock(mutex_);
  users_.emplace(token, user_id);
  auto& mine = tokens_[user_id];
  mine.push_back(token);
  if (mine.size() > sessions_per_user) {
    users_.erase(mine.front());
    mine.pop_front();
  }
  return token;
}

std::optional<std::int32_t> SessionTable::user_of(std::string_view token) const {
  std::lock_guard lock(mutex_);
  const auto it = users_.find(std::string(token));
  if (it == users_.end()) return std::nullopt;
  return it->second;
}

std::vector<std::string> session_cookies(std::string_view header) {
  std::vector<std::string> found;
  std::size_t start = 0;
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
