#pragma once
// Asking for the sub level list of one main level until an answer decodes, as the main level
// list's tap, the play screen's Back and the level-complete Claim all do: each answer is logged
// with `log_prefix` and kept in the answer cache under that main level, the one it was asked
// for, before it is judged.
#include <cstdint>
#include <string>

#include "engine/routine.h"
#include "session/app_state.h"

namespace bv::engine {
class Scene;
}

namespace bv {

engine::Task<AppState::SubLevels> ask_sub_levels(engine::Scene& scene, std::int32_t main, std::string log_prefix);

}  // namespace bv
