#pragma once
// The class-level hooks through which screens, counters and pop-ups meet without holding
// references to one another. Each owner attaches its handlers and detaches them when it goes.
#include <cstdint>
#include <string>

#include "engine/fields.h"
#include "engine/hook.h"
#include "service/protocol/prizes.h"
#include "service/protocol/update_category.h"

namespace bv {

// What the purchase pop-up sells.
enum class purchaseItems : std::int32_t { BOMB = 1, LIFE = 2, PASS = 3 };

using CounterHook = engine::Hook<std::int32_t, protocol::UpdateCategory>;

struct SharedHooks {
  // Opens a screen over the current one (to hide, to show, reset), goes back one step, and
  // starts the screenshot share.
  engine::Hook<engine::NodeRef, engine::NodeRef, bool> Push;
  engine::Hook<> Pop;
  engine::Hook<> Share;
  // The counters' update lists, one per currency.
  CounterHook Coin;
  CounterHook Life;
  CounterHook Bomb;
  CounterHook Pass;
  // The two economy pop-ups open through these.
  engine::Hook<purchaseItems> PurchasedItemsOpen;
  engine::Hook<std::int32_t, protocol::WinItems> CollectPopUpOpen;
  // A short message to the player.
  engine::Hook<std::string> Toast;
  // A letter puzzle was solved.
  engine::Hook<> SetLevelDetail;

  void clear();
};

}  // namespace bv
