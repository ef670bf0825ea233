#pragma once

#include <cstdint>

namespace bv::protocol {

// Kinds of prize; NONE marks a count that names no prize.
enum class WinItems : std::int32_t { NONE = 0, BOMB = 1, COIN = 2, PASS = 3, PETI = 4 };

struct Prize {
  std::int32_t amount = 0;
  WinItems kind = WinItems::NONE;
  friend bool operator==(const Prize&, const Prize&) = default;
};

inline constexpr std::int32_t daily_prize_count = 8;
inline constexpr std::int32_t vip_prize_count = 6;

// Daily spin prize for reward_count 1..8; any other count gives {0, NONE}.
Prize daily_prize(std::int32_t reward_count);

// VIP spin prize in coins for reward_count 1..6; any other count gives 1.
std::int32_t vip_prize_coins(std::int32_t reward_count);

}  // namespace bv::protocol
