#include "server/account_limiter.h"

#include <algorithm>

#include <boost/asio/ip/address.hpp>

namespace bv::server {
namespace {

constexpr std::size_t sweep_every = 1024;

}  // namespace

std::string peer_key(std::string_view address) {
  boost::system::error_code ec;
  const auto parsed = boost::asio::ip::make_address(std::string(address), ec);
  if (ec) return std::string(address);
  if (parsed.is_v4()) return parsed.to_string();
  const auto v6 = parsed.to_v6();
  if (v6.is_v4_mapped()) return boost::asio::ip::make_address_v4(boost::asio::ip::v4_mapped, v6).to_string();
  auto bytes = v6.to_bytes();
  for (std::size_t i = 8; i < bytes.size(); ++i) bytes[i] = 0;
  return boost::asio::ip::address_v6(bytes).to_string() + "/64";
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
