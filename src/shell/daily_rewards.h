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

namespace bv {

class Web;

class DailyRewards : public engine::Controller {
 public:
  // The first DailyRewards created.
  static DailyRewards* Instance(engine::Scene& scene);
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
  using Send = Call (*)(Web&);
  template <class Record>
  void ask(Send send, std::string label, std::optional<Record>& record, std::function<void()> heard = {},
           std::function<void()> stored = {});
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
