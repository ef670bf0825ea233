#pragma once
// Asking for the chosen main level's sub level list again until an answer decodes, as the play
// screen's Back and the level-complete Claim both do: each answer is logged and kept in the
// answer cache before it is judged.
#include <functional>
#include <optional>
#include <string>

#include "engine/controller.h"
#include "service/ask_until.h"
#include "session/app_state.h"

namespace bv {

void RefreshSubLevels(engine::Controller& owner, std::string log_prefix,
                      std::function<Verdict(std::optional<AppState::SubLevels>)> use);

}  // namespace bv
