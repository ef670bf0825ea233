#pragma once
// The one way a flow repeats a request until its answer decodes, as a task that gives the
// answer to the routine awaiting it:
//
//   const auto set = co_await ask<QuestionSet>(scene(), {
//       .ask = [web] { return web->Call_Question(main, sub); },
//       .first_retry = RetryTiming::after(0.1),
//       .heard = [this](const std::string& text) { log_answer(scene().log(), "", text); },
//       .what = "question set",
//   });
//
// Each answer's text goes to `heard` (the flow's own log line) and is decoded as T. An answer
// that does not decode (its message is logged as an error), the empty text of a failed transfer
// (logged as "empty answer: no <what>"), or a decoded answer that `accept` turns down, is asked
// for again: first with the flow's own timing, then after the back-off's growing pause, which
// passes on the scene's clock and in real time both. An answer that refuses the session (HTTP
// 403: expired or evicted) makes the game log in again and send the request once more at once,
// one time per asking (service/relogin.h). The task belongs to the routine that awaits
// it: when that routine ends (its node hidden), so does the asking, and its request is cancelled.
#include <functional>
#include <optional>
#include <string>

#include "engine/log.h"
#include "engine/routine.h"
#include "engine/scene.h"
#include "service/answer_log.h"
#include "service/backoff.h"
#include "service/call.h"
#include "service/decode_limits.h"
#include "service/protocol/codec.h"
#include "service/relogin.h"

namespace bv {

template <protocol::Record T>
struct AskPlan {
  std::function<Call()> ask = {};                      // sends the request once
  RetryTiming first_retry = {};                        // when the first retry goes out
  std::function<void(const std::string&)> heard = {};  // optional: sees every answer's text first
  // Optional: whether a decoded answer ends the asking (every one does without it). It may
  // throw DecodeError too, which is logged and asked again.
  std::function<bool(const T&)> accept = {};
  const char* what = "answer";  // what the empty text lacks, for its error line
};

// What the empty text of a failed transfer is to a flow.
enum class EmptyAnswer { ask_again, is_nothing };

// Logs in again after a refused session; true when the request may go out again.
using LogInAgain = std::function<engine::Task<bool>()>;

// The loop itself, with its back-off and decode limits given: the accepted answer, or absent for
// the empty text when that is nothing rather than a failure. `limits` caps what an answer may
// hold (service/decode_limits.h reads them from the settings).
template <protocol::Record T>
engine::Task<std::optional<T>> ask_until(AskPlan<T> plan, RetryBackoff backoff, engine::Log& log,
                                         protocol::DecodeLimits limits = {}, EmptyAnswer empty = EmptyAnswer::ask_again,
                                         LogInAgain log_in_again = {}) {
  bool logged_in_again = false;
  for (;;) {
    Call call = plan.ask();
    const std::string text = co_await call;
    if (plan.heard) plan.heard(text);
    if (log_in_again && !logged_in_again && session_refused(call.result())) {
      logged_in_again = true;
      auto login = log_in_again();
      if (co_await login) continue;
    }
    try {
      std::optional<T> answer = protocol::decode<T>(text, limits);
      if (!answer && empty == EmptyAnswer::is_nothing) co_return std::nullopt;
      if (!answer) throw protocol::DecodeError(std::string("empty answer: no ") + plan.what);
      if (!plan.accept || plan.accept(*answer)) co_return answer;
    } catch (const protocol::DecodeError& e) {
      log.error(loggable_answer(e.what()));
    }
    if (plan.first_retry.kind == RetryTiming::Kind::end_of_frame) co_await engine::end_of_frame();
    if (plan.first_retry.kind == RetryTiming::Kind::delay) co_await engine::seconds(plan.first_retry.delay_s);
    if (const double extra = backoff.failed(); extra > 0) {
      co_await engine::seconds(extra);
      // The scene's clock may run ahead of real time (a headless run): the pause is owed in
      // real time too, so a failing service never sees a storm.
      co_await engine::until([&backoff] { return backoff.real_wait_left() <= 0; });
    }
  }
}

// What every flow calls: the loop with the scene's log, its back-off cap and decode limits
// (settings "retry.backoff_cap_s" and "protocol.max_list_entries").
template <protocol::Record T>
engine::Task<std::optional<T>> start_asking(engine::Scene& scene, AskPlan<T> plan, EmptyAnswer empty) {
  const auto* settings = scene.services().get<platform::Settings>();
  return ask_until(std::move(plan), RetryBackoff::from_settings(settings), scene.log(), decode_limits(settings), empty,
                   [&scene] { return log_in_again(scene); });
}

// The first answer that decodes and is accepted.
template <protocol::Record T>
engine::Task<T> ask(engine::Scene& scene, AskPlan<T> plan) {
  co_return *co_await start_asking(scene, std::move(plan), EmptyAnswer::ask_again);
}

// The same, where the empty text of a failed transfer ends the asking with nothing.
template <protocol::Record T>
engine::Task<std::optional<T>> ask_or_nothing(engine::Scene& scene, AskPlan<T> plan) {
  return start_asking(scene, std::move(plan), EmptyAnswer::is_nothing);
}

}  // namespace bv
