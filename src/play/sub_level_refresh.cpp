/*
 * Builds a plan that asks for one main level's sub levels, logs and caches each answer heard, and
 * runs on the owner's node. The caller's callback gives the verdict.
 */
#include "play/sub_level_refresh.h"

#include "engine/node.h"
#include "engine/scene.h"
#include "platform/settings/settings.h"
#include "service/answer_log.h"
#include "service/pp_manager.h"
#include "service/web.h"
#include "shell/director.h"

namespace bv {

void RefreshSubLevels(engine::Controller& owner, std::string log_prefix,
                      std::function<Verdict(std::optional<AppState::SubLevels>)> use) {
  engine::Scene& scene = owner.scene();
  // Read once here, so that a retry asks for, and caches under, the level chosen at the start even
  // if the choice changes while answers are awaited.
  const std::int32_t main = Director::whichMainLevel(scene);
  AskPlan<AppState::SubLevels> plan{
      .ask = [&scene, main] {
        Web* web = Web::Instance(scene);
        return web ? web->Call_SubLevel(main) : Call{};
      },
      .first_retry = RetryTiming::at_once(),
      .heard = [&scene, main, prefix = std::move(log_prefix)](const std::string& data) {
        log_answer(scene.log(), prefix, data);
        PPManager::Set_API_DATA_SubLevel(scene, main, data);
      },
      .use = std::move(use),
  };
  const auto* settings = scene.services().get<platform::Settings>();
  owner.node().start(ask_until(std::move(plan), RetryBackoff::from_settings(settings), scene.log(),
                               decode_limits(settings)));
}

}  // namespace bv
