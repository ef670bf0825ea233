/*
 * Runs the daily-reward requests as routines on this node and keeps their decoded answers in the
 * session. A flow first checks that a service client exists, then starts a routine that awaits
 * asked(), where a Web operation is joined with the shared retrying and logging. The timer flow
 * also empties its record before asking and starts the countdown once a record has arrived.
 */
#include "shell/daily_rewards.h"

#include "engine/log.h"
#include "engine/node.h"
#include "engine/scene.h"
#include "service/answer_log.h"
#include "service/ask_until.h"
#include "service/web.h"
#include "session/session.h"
#include "shell/director.h"

namespace bv {

DailyRewards* DailyRewards::Instance(engine::Scene& scene) { return session(scene).registered.get<DailyRewards>(); }

// Takes the flow as a member pointer, so a caller needs only the scene; without a registered
// object the flow is not run and the error is logged.
void DailyRewards::Run(engine::Scene& scene, void (DailyRewards::*flow)()) {
  if (DailyRewards* rewards = Instance(scene)) {
    (rewards->*flow)();
  } else {
    scene.log().error("DailyRewards : none in the scene; the daily reward was not asked for");
  }
}

// registration_ must stay held, or Instance and Run stop finding this object.
void DailyRewards::on_create() { registration_ = session(scene()).registered.claim(this); }

void DailyRewards::KeepCheckDailyReward(engine::Scene& scene, std::optional<protocol::CheckDailyRewardWrapper> answer) {
  session(scene).state.checkDailyReward.set(std::move(answer));
}

void DailyRewards::KeepDailyTimer(engine::Scene& scene, std::optional<protocol::DailyTimerWrapper> answer) {
  session(scene).state.dailyTimer.set(std::move(answer));
}

// Record selects what the answer is decoded into. each_ask runs before every send, and heard runs
// after an answer's text is logged; either may be empty. The callbacks capture `this`, so the task
// must not outlive this object.
template <class Record>
engine::Task<std::optional<Record>> DailyRewards::asked(Call (Web::*op)(), std::string label, std::function<void()> each_ask,
                                                         std::function<void()> heard) {
  return ask_or_nothing<Record>(scene(), {
      .ask = [this, op, each_ask = std::move(each_ask)] {
        if (each_ask) each_ask();
        return Web::Ask(scene(), op);
      },
      .first_retry = RetryTiming::at_once(),
      .heard = [this, label = std::move(label), heard = std::move(heard)](const std::string& text) {
        log_answer(scene().log(), label, text);
        if (heard) heard();
      },
  });
}

// Checked before a routine starts, because Web::Ask without a client returns a Call that never
// answers and the routine would wait on it forever.
bool DailyRewards::can_ask() {
  if (Web::Instance(scene()) != nullptr) return true;
  scene().log().error("Web : no service client in the scene");
  return false;
}

// Each flow keeps its answer (nothing for the empty text) whatever its codes say.
void DailyRewards::DailyCheckIn() {
  if (can_ask()) node().start(CheckIn());
}
void DailyRewards::CheckDailyReward() {
  if (can_ask()) node().start(CheckReward());
}
void DailyRewards::DailyTimer() {
  if (can_ask()) node().start(AskTimer());
}
void DailyRewards::UpdateDailyTimer() {
  if (can_ask()) node().start(UpdateTimer());
}

engine::Routine DailyRewards::CheckIn() {
  // The previous record stays readable while the request is under way and is replaced only when
  // asked() finishes, unlike in the timer flow.
  session(scene()).state.dailyCheck.set(co_await asked<protocol::DailyCheckInWrapper>(&Web::Call_DailyCheckIn, ""));
}

engine::Routine DailyRewards::CheckReward() {
  KeepCheckDailyReward(scene(), co_await asked<protocol::CheckDailyRewardWrapper>(&Web::Call_CheckDailyReward, "CheckDailyReward : "));
}

// Every ask, retries included, clears the record until its answer is parsed.
engine::Routine DailyRewards::AskTimer() {
  // A countdown that wakes while the record is cleared ends there, without reporting that it is
  // done.
  auto asking = asked<protocol::DailyTimerWrapper>(
      &Web::Call_DailyTimer, "DailyTimer : ", [this] { KeepDailyTimer(scene(), std::nullopt); },
      [this] { session(scene()).state.isDoneTime.set(false); });
  KeepDailyTimer(scene(), co_await asking);
  // An empty answer leaves no record and starts nothing. Starting raises countdown_, which retires
  // an older countdown: when it goes from 1 to 2, the routine of generation 1 leaves its loop
  // after its current one-second wait, so two never lower the same diff.
  if (Director::dailyTimer(scene())) StartTimer();
}

engine::Routine DailyRewards::UpdateTimer() {
  session(scene()).state.updateDailyTimer.set(co_await asked<protocol::UpdateDailyTimerWrapper>(&Web::Call_UpdateDailyTimer, ""));
}

}  // namespace bv
