#pragma once
// The daily rewards, decided by the service: the four daily flows, each keeping the last
// answer of its kind in the app state, and the VIP cool-down counted down on the device once a
// second. A controller of the always-shown "Managers" node, so that its requests and its
// countdown outlive every screen; Director's DailyTimer() and siblings reach it.
//
// An answer that does not decode is asked for again at once (then after the back-off); an
// empty answer (no connection) leaves the record absent and asks nothing more.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "engine/connection.h"
#include "engine/controller.h"
#include "engine/routine.h"
#include "service/call.h"
#include "service/protocol/reward_records.h"

namespace bv {

class Web;

class DailyRewards : public engine::Controller {
 public:
  // The first DailyRewards created.
  static DailyRewards* Instance(engine::Scene& scene);
  // What the flows keep of their answers, as an answer would leave it (a countdown starts only
  // with a daily-timer answer the flow has asked for).
  static void KeepCheckDailyReward(engine::Scene& scene, std::optional<protocol::CheckDailyRewardWrapper> answer);
  static void KeepDailyTimer(engine::Scene& scene, std::optional<protocol::DailyTimerWrapper> answer);
  // Runs `flow` on it; logs when there is none.
  static void Run(engine::Scene& scene, void (DailyRewards::*flow)());

  void on_create() override;

  void DailyCheckIn();
  void CheckDailyReward();
  // Clears the timer record until the answer has been parsed, then starts the countdown.
  void DailyTimer();
  void UpdateDailyTimer();

  // Starts a countdown of the timer record's `diff`, ending the one before it.
  void StartTimer();
  // The countdown itself: the first step at once, then one a second. Its value becomes true
  // once the count is at zero; it ends without one when the record is gone or a newer
  // countdown started.
  engine::Pending<bool> TimeUpdate();

 private:
  // Asks `op` until its answer decodes, logging every answer under `label`; the answer, or
  // nothing for the empty text. `each_ask` runs before every request, `heard` after every answer.
  template <class Record>
  engine::Task<std::optional<Record>> asked(Call (Web::*op)(), std::string label, std::function<void()> each_ask = {},
                                            std::function<void()> heard = {});
  // Whether there is a service client to ask (logged when not).
  bool can_ask();
  engine::Routine CheckIn();
  engine::Routine CheckReward();
  engine::Routine AskTimer();
  engine::Routine UpdateTimer();
  engine::Routine count_down(std::uint64_t generation, engine::Pending<bool> done);

  std::uint64_t countdown_ = 0;
  engine::Connection registration_;
};

// The countdown's own names.
class Timer {
 public:
  static void StartTimer(engine::Scene& scene);
  static engine::Pending<bool> TimeUpdate(engine::Scene& scene);
};

}  // namespace bv
