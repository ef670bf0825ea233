#pragma once
// Items the service's answers give the device: through the counter's panels when any is
// attached, else into the stored counter, which every panel shows when it is made (the bomb
// and pass panels are made with the play screen, which a player who spins first has not
// opened). Coins are never credited this way: they come as the service's balance.
#include <cstdint>

#include "economy/counter_panels.h"
#include "service/protocol/offers.h"
#include "service/protocol/prizes.h"

namespace bv::economy {

inline void credit_purchase(engine::Scene& scene, protocol::PurchaseItem item, std::int32_t amount) {
  switch (item) {
    case protocol::PurchaseItem::BOMB: BombPanel::update_or_store(scene, amount, UpdateCategory::PLUS); break;
    case protocol::PurchaseItem::LIFE: LifePanel::update_or_store(scene, amount, UpdateCategory::PLUS); break;
    case protocol::PurchaseItem::PASS: PassPanel::update_or_store(scene, amount, UpdateCategory::PLUS); break;
  }
}

// Bombs and passes; coins, the treasure and a kind without a name credit nothing.
inline void credit_prize(engine::Scene& scene, protocol::WinItems kind, std::int32_t amount) {
  switch (kind) {
    case protocol::WinItems::BOMB: BombPanel::update_or_store(scene, amount, UpdateCategory::PLUS); break;
    case protocol::WinItems::PASS: PassPanel::update_or_store(scene, amount, UpdateCategory::PLUS); break;
    case protocol::WinItems::COIN:
    case protocol::WinItems::PETI:
    case protocol::WinItems::NONE: break;
  }
}

// The coins shown become the service's balance.
inline void show_service_balance(engine::Scene& scene, std::int32_t user_coin) {
  CoinPanel::update_or_store(scene, user_coin, UpdateCategory::NONE);
}

}  // namespace bv::economy
