#pragma once
// Small pieces the rules' files share.
#include <algorithm>
#include <cstdint>
#include <limits>
#include <string>

#include "server/store.h"

namespace bv::server {

inline constexpr std::int64_t coin_cap = std::numeric_limits<std::int32_t>::max();

inline std::int32_t as_int32(std::int64_t value) {
  return static_cast<std::int32_t>(std::clamp<std::int64_t>(value, 0, coin_cap));
}

// Balances stop at the largest number the answers can carry instead of wrapping.
inline std::int64_t add_coins(std::int64_t balance, std::int64_t amount) { return std::min(balance + amount, coin_cap); }

inline Account require_user(StoreTx& tx, std::int32_t user_id) {
  auto account = tx.find_user(user_id);
  if (!account) throw StoreError("no account " + std::to_string(user_id));
  return *account;
}

inline std::string no_sub_level(std::int32_t main_id, std::int32_t sub_id) {
  return "main level " + std::to_string(main_id) + " has no sub level " + std::to_string(sub_id);
}

}  // namespace bv::server
