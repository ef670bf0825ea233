#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>

namespace bv::server {

// At most `limit` new accounts per peer address in any `window_s` seconds; limit 0 lets every
// one through. Kept in this process's memory: several processes of one service each count
// their own. IPv6 peers count by their /64 network, which one host can fill with addresses.
class AccountLimiter {
 public:
  AccountLimiter(std::int32_t limit, std::int64_t window_s) : limit_(limit), window_s_(window_s) {}

  // Counts a new account of the peer and answers nothing, or refuses it and answers the
  // seconds until the peer may make the next one.
  std::optional<std::int64_t> admit(std::string_view peer, std::int64_t now);

 private:
  void forget_quiet_peers(std::int64_t now);

  std::int32_t limit_;
  std::int64_t window_s_;
  std::mutex mutex_;
  std::unordered_map<std::string, std::deque<std::int64_t>> made_;  // by peer key, oldest first
  std::size_t since_sweep_ = 0;
};

// The key a peer address counts under: an IPv4 address as it is (also when mapped into IPv6),
// the first four groups of an IPv6 address, anything else as it is.
std::string peer_key(std::string_view address);

}  // namespace bv::server
