#pragma once

#include <cstdint>
#include <optional>

namespace bv::protocol {

// What the shop sells for coins, by the number a purchase sends as "item".
enum class PurchaseItem : std::int32_t { BOMB = 1, LIFE = 2, PASS = 3 };

struct Offer {
  std::int32_t price = 0;        // coins
  std::int32_t for_coins = 0;    // items received for the price
  std::int32_t for_an_ad = 0;    // items received for a rewarded video
  friend bool operator==(const Offer&, const Offer&) = default;
};

// The offer of item 1 (BOMB), 2 (LIFE) or 3 (PASS); nothing for any other number.
std::optional<Offer> offer(std::int32_t item);

}  // namespace bv::protocol
