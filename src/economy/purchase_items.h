#pragma once
// The purchase pop-up's opening hook; the pop-up attaches its handler when it is created.
#include <string>

#include "engine/hook.h"
#include "session/session.h"

namespace bv {

class PurchasedItemsHooks {
 public:
  static engine::Hook<purchaseItems>& Open(engine::Scene& scene) { return session(scene).hooks.PurchasedItemsOpen; }
};

// "BOMB", "LIFE" or "PASS", as the log writes an item (a value outside them as its number).
inline std::string name_of(purchaseItems item) {
  switch (item) {
    case purchaseItems::BOMB: return "BOMB";
    case purchaseItems::LIFE: return "LIFE";
    case purchaseItems::PASS: return "PASS";
  }
  return std::to_string(static_cast<int>(item));
}

}  // namespace bv
