/*
 * Configures the shared ask loop for sub level lists.
 */
#include "catalogue/sub_level_answer.h"

#include "engine/scene.h"
#include "service/answer_log.h"
#include "service/ask_until.h"
#include "service/pp_manager.h"
#include "service/web.h"

namespace bv {

// The prefix is moved into the callback, since the parameter is gone once the task is returned.
// The scene is captured by reference and must outlive the task.
engine::Task<AppState::SubLevels> ask_sub_levels(engine::Scene& scene, std::int32_t main, std::string log_prefix) {
  return ask<AppState::SubLevels>(scene, {
      .ask = [&scene, main] { return Web::Ask(scene, &Web::Call_SubLevel, main); },
      .first_retry = RetryTiming::at_once(),
      .heard = [&scene, main, prefix = std::move(log_prefix)](const std::string& data) {
        log_answer(scene.log(), prefix, data);
        PPManager::Set_API_DATA_SubLevel(scene, main, data);
      },
      .what = "sub level list",
  });
}

}  // namespace bv
