#pragma once
// The purchase pop-up's opening hook; the pop-up attaches its handler when it is created.
#include "engine/hook.h"
#include "session/session.h"

namespace bv {

class PurchasedItemsHooks {
 public:
  static engine::Hook<purchaseItems>& Open() { return session().hooks.PurchasedItemsOpen; }
};

}  // namespace bv
