#pragma once
// What the shop and the wheels say to the player.

namespace bv::economy {

inline constexpr const char* kNotEnoughCoins = "You don't have enough Coin.";
inline constexpr const char* kPurchaseRefused = "The purchase did not go through: no coins were taken.";
inline constexpr const char* kWheelRefused = "No prize this time: this wheel was spun already.";

}  // namespace bv::economy
