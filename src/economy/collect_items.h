#pragma once
// The reward collection pop-up's opening hook; the pop-up attaches its handler when it is created.
#include <cstdint>

#include "engine/hook.h"
#include "service/protocol/prizes.h"
#include "session/session.h"

namespace bv {

using protocol::WinItems;

class CollectPopUpHooks {
 public:
  static engine::Hook<WonPrize>& Open(engine::Scene& scene) { return session(scene).hooks.CollectPopUpOpen; }
};

}  // namespace bv
