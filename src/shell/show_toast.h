#pragma once
// The toast hook: the only messages the player ever sees ("You don't have a Life").
#include <string>

#include "engine/hook.h"
#include "session/session.h"

namespace bv {

class ShowToast {
 public:
  // Each toast object attaches its handler when it is created.
  static engine::Hook<std::string>& Toast() { return session().hooks.Toast; }
};

}  // namespace bv
