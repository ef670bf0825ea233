#include "server/account_limiter.h"

#include <arpa/inet.h>

#include <algorithm>
#include <cstring>

namespace bv::server {
namespace {

constexpr std::size_t sweep_every = 1024;

}  // namespace

// The system's own address functions, so that the web build (which holds the service, without
// Boost.Asio) reads addresses as the program does.
std::string peer_key(std::string_view address) {
  const std::string text(address);
  char out[INET6_ADDRSTRLEN] = {};
  in_addr v4{};
  if (::inet_pton(AF_INET, text.c_str(), &v4) == 1) {
    return ::inet_ntop(AF_INET, &v4, out, sizeof out) ? std::string(out) : text;
  }
  in6_addr v6{};
  if (::inet_pton(AF_INET6, text.c_str(), &v6) != 1) return text;
  static constexpr unsigned char mapped[12] = {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0xff, 0xff};
  if (std::memcmp(v6.s6_addr, mapped, sizeof mapped) == 0) {
    std::memcpy(&v4, v6.s6_addr + 12, 4);
    return ::inet_ntop(AF_INET, &v4, out, sizeof out) ? std::string(out) : text;
  }
  std::memset(v6.s6_addr + 8, 0, 8);
  return ::inet_ntop(AF_INET6, &v6, out, sizeof out) ? std::string(out) + "/64" : text;
}

std::optional<std::int64_t> AccountLimiter::admit(std::string_view peer, std::int64_t now) {
  if (limit_ <= 0) return std::nullopt;
  const std::string key = peer_key(peer);
  std::lock_guard lock(mutex_);
  if (++since_sweep_ >= sweep_every) forget_quiet_peers(now);
  auto& times = made_[key];
  while (!times.empty() && times.front() <= now - window_s_) times.pop_front();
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
