#pragma once
// The reward collection pop-up's opening hook; the pop-up attaches its handler when it is created.
#include <cstdint>

#include "engine/hook.h"

namespace bv {

enum class WinItems : std::int32_t { BOMB = 1, COIN = 2, PASS = 3, PETI = 4 };

class CollectPopUpHooks {
 public:
  static inline engine::Hook<std::int32_t, WinItems> Open;
};

}  // namespace bv
