// The four daily-reward flows: each asks the service and keeps the last answer on the director.
// An answer that does not decode is asked for again (after a growing pause from the second
// failure in a row); an empty answer leaves the record absent and asks nothing more.
#include <string>

#include "engine/log.h"
#include "engine/node.h"
#include "engine/scene.h"
#include "service/protocol/codec.h"
#include "service/web.h"
#include "shell/daily_flows.h"
#include "shell/daily_timer_countdown.h"
#include "shell/director.h"

namespace bv {

namespace {

engine::Log* log_of() {
  Director* d = Director::Current();
  return d != nullptr && d->node().scene() != nullptr ? &d->node().scene()->log() : nullptr;
}

void log_line(const std::string& line) {
  if (auto* log = log_of()) log->info(line);
}

// Decodes `data` into `record`; on an error logs it and runs `flow` again.
template <class Record>
void store(const std::string& data, std::optional<Record>& record, RetryBackoff& backoff, void (*flow)()) {
  try {
    record = protocol::decode<Record>(data);
    backoff.succeeded();
  } catch (const protocol::DecodeError& e) {
    log_line(e.what());
    const double extra = backoff.failed();
    if (Director* d = Director::Current()) {
      schedule_retry(d->node(), RetryTiming::at_once(), extra, flow);
    } else {
      flow();
    }
  }
}

Web* web() {
  if (Web::Instance == nullptr) log_line("Web : no service client in the scene");
  return Web::Instance;
}

}  // namespace

void Director::DailyCheckIn() {
  if (Web* w = web()) {
    w->Call_DailyCheckIn([](const std::string& data) {
      log_line(data);
      store(data, dailyCheck, DailyFlows::check_in, &Director::DailyCheckIn);
    });
  }
}

void Director::CheckDailyReward() {
  if (Web* w = web()) {
    w->Call_CheckDailyReward([](const std::string& data) {
      log_line("CheckDailyReward : " + data);
      store(data, checkDailyReward, DailyFlows::check_reward, &Director::CheckDailyReward);
    });
  }
}

void Director::DailyTimer() {
  dailyTimer.reset();
  if (Web* w = web()) {
    w->Call_DailyTimer([](const std::string& data) {
      log_line("DailyTimer : " + data);
      isDoneTime = false;
      store(data, dailyTimer, DailyFlows::timer, &Director::DailyTimer);
      if (dailyTimer) Timer::StartTimer();
    });
  }
}

void Director::UpdateDailyTimer() {
  if (Web* w = web()) {
    w->Call_UpdateDailyTimer([](const std::string& data) {
      log_line(data);
      store(data, updateDailyTimer, DailyFlows::update_timer, &Director::UpdateDailyTimer);
    });
  }
}

}  // namespace bv
