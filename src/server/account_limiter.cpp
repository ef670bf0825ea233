/*
 * Limits new accounts per peer with a list of times for each key. admit drops the times that have
 * left the window, then either records this one or answers the wait. One mutex covers the lists
 * and the sweep counter.
 */
#include "server/account_limiter.h"

#include <arpa/inet.h>

#include <algorithm>
#include <array>

namespace bv::server {
namespace {

constexpr std::size_t sweep_every = 1024;

}  // namespace

std::string peer_key(std::string_view address) {
  const std::string text(address);
  std::array<unsigned char, 16> bytes{};
  char out[INET6_ADDRSTRLEN] = {};
  if (::inet_pton(AF_INET, text.c_str(), bytes.data()) == 1) return text;
  if (::inet_pton(AF_INET6, text.c_str(), bytes.data()) != 1) return text;
  constexpr std::array<unsigned char, 12> v4_mapped{0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0xff, 0xff};
  if (std::equal(v4_mapped.begin(), v4_mapped.end(), bytes.begin())) {
    return ::inet_ntop(AF_INET, bytes.data() + 12, out, sizeof out) ? out : text;
  }
  std::fill(bytes.begin() + 8, bytes.end(), 0);
  return ::inet_ntop(AF_INET6, bytes.data(), out, sizeof out) ? std::string(out) + "/64" : text;
}

std::optional<std::int64_t> AccountLimiter::admit(std::string_view peer, std::int64_t now) {
  if (limit_ <= 0) return std::nullopt;
  const std::string key = peer_key(peer);
  std::lock_guard lock(mutex_);
  // The sweep has to come before the reference into made_ is taken, as it may erase that very
  // entry.
  if (++since_sweep_ >= sweep_every) forget_quiet_peers(now);
  auto& times = made_[key];
  while (!times.empty() && times.front() <= now - window_s_) times.pop_front();
  // The oldest time leaves the window first: with a window of 3600, an oldest time of 1000 and now
  // 1600, the answer is 3000.
  if (times.size() >= static_cast<std::size_t>(limit_)) return std::max<std::int64_t>(1, times.front() + window_s_ - now);
  times.push_back(now);
  return std::nullopt;
}

// A peer whose last account is older than the window counts nothing any more.
void AccountLimiter::forget_quiet_peers(std::int64_t now) {
  since_sweep_ = 0;
  std::erase_if(made_, [&](const auto& entry) { return entry.second.empty() || entry.second.back() <= now - window_s_; });
}

}  // namespace bv::server
