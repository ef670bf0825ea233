#pragma once
// The purchase pop-up's opening hook; the pop-up attaches its handler when it is created.
#include <cstdint>

#include "engine/hook.h"

namespace bv {

enum class purchaseItems : std::int32_t { BOMB = 1, LIFE = 2, PASS = 3 };

class PurchasedItemsHooks {
 public:
  static inline engine::Hook<purchaseItems> Open;
};

}  // namespace bv
