/*
 * Looks up a shop offer in a fixed table whose rows follow PurchaseItem from 1: item 2 reads row
 * 1, {600, 2, 6}.
 */
#include "service/protocol/offers.h"

#include <array>

namespace bv::protocol {

std::optional<Offer> offer(std::int32_t item) {
  static constexpr std::array<Offer, 3> table{{{300, 5, 20}, {600, 2, 6}, {500, 2, 5}}};
  if (item < 1 || item > static_cast<std::int32_t>(table.size())) return std::nullopt;
  return table[static_cast<std::size_t>(item - 1)];
}

}  // namespace bv::protocol
