#include "shell/daily_rewards.h"

#include "engine/log.h"
#include "engine/node.h"
#include "engine/scene.h"
#include "platform/settings/settings.h"
#include "service/answer_log.h"
#include "service/ask_until.h"
#include "service/web.h"
#include "session/session.h"
#include "shell/director.h"

namespace bv {

DailyRewards* DailyRewards::Instance(engine::Scene& scene) { return session(scene).registered.get<DailyRewards>(); }

void DailyRewards::Run(engine::Scene& scene, void (DailyRewards::*flow)()) {
  if (DailyRewards* rewards = Instance(scene)) {
    (rewards->*flow)();
  } else {
    scene.log().error("DailyRewards : none in the scene; the daily reward was not asked for");
  }
}

void DailyRewards::on_create() { registration_ = session(scene()).registered.claim(this); }

// Each flow asks until its answer decodes, logging every answer first (then `heard`); the
// answer (absent for the empty text) replaces the record whatever its codes say.
template <class Record>
void DailyRewards::ask(Send send, std::string label, std::optional<Record>& record, std::function<void()> heard,
                       std::function<void()> stored) {
  if (Web::Instance(scene()) == nullptr) {
    scene().log().error("Web : no service client in the scene");
    return;
  }
  AskPlan<Record> plan{
      .ask = [this, send] {
        Web* web = Web::Instance(scene());
        return web ? send(*web) : Call{};
      },
      .first_retry = RetryTiming::at_once(),
      .heard = [this, label = std::move(label), heard](const std::string& text) {
        log_answer(scene().log(), label, text);
        if (heard) heard();
      },
      .use = [&record, stored](std::optional<Record> answer) {
        record = std::move(answer);
        if (stored) stored();
        return Verdict::done;
      },
  };
  const auto* settings = scene().services().get<platform::Settings>();
  node().start(ask_until<Record>(std::move(plan), RetryBackoff::from_settings(settings), scene().log(),
                          decode_limits(settings)));
}

void DailyRewards::DailyCheckIn() {
  ask(+[](Web& web) { return web.Call_DailyCheckIn(); }, "", Director::dailyCheck(scene()));
}

void DailyRewards::CheckDailyReward() {
  ask(+[](Web& web) { return web.Call_CheckDailyReward(); }, "CheckDailyReward : ", Director::checkDailyReward(scene()));
}

void DailyRewards::DailyTimer() {
  // Every ask, retries included, clears the record until its answer is parsed.
  ask(+[](Web& web) {
        Director::dailyTimer(web.scene()).reset();
        return web.Call_DailyTimer();
      },
      "DailyTimer : ", Director::dailyTimer(scene()), [this] { Director::isDoneTime(scene()) = false; },
      [this] {
        if (Director::dailyTimer(scene())) StartTimer();
      });
}

void DailyRewards::UpdateDailyTimer() {
  ask(+[](Web& web) { return web.Call_UpdateDailyTimer(); }, "", Director::updateDailyTimer(scene()));
}

}  // namespace bv
