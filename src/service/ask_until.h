#pragma once
// The one way a flow repeats a request until its answer decodes:
//
//   node().start(ask_until<protocol::WrapperUser>({
//       .ask = [] { return Web::Instance()->Call_Login(); },
//       .first_retry = RetryTiming::end_of_frame(),
//       .heard = [this](const std::string& text) { scene().log().info(text); },
//       .use = [this](std::optional<protocol::WrapperUser> answer) { return CallSucess(answer); },
//   }, RetryBackoff::from_settings(settings), scene().log()));
//
// Each answer's text goes to `heard` (the flow's own log line), is decoded as T and handed to
// `use`, which says whether the flow is done. An answer that does not decode (its message is
// logged as an error), or that `use` sends back, is asked for again: first with the flow's own
// timing, then after the back-off's growing pause, which passes on the scene's clock and in
// real time both. The routine belongs to the node that starts
// it: it ends, and its request is cancelled, when that node stops being shown.
#include <functional>
#include <optional>
#include <string>

#include "engine/log.h"
#include "engine/routine.h"
#include "service/answer_log.h"
#include "service/backoff.h"
#include "service/call.h"
#include "service/decode_limits.h"
#include "service/protocol/codec.h"

namespace bv {

enum class Verdict { done, ask_again };

template <protocol::Record T>
struct AskPlan {
  std::function<Call()> ask;                      // sends the request once
  RetryTiming first_retry;                        // when the first retry goes out
  std::function<void(const std::string&)> heard;  // optional: sees every answer's text first
  // Gets every answer that decoded (absent for the empty text); may throw DecodeError too.
  std::function<Verdict(std::optional<T>)> use;
};


// `limits` caps what an answer may hold (service/decode_limits.h reads them from the settings).
template <protocol::Record T>
engine::Routine ask_until(AskPlan<T> plan, RetryBackoff backoff, engine::Log& log, protocol::DecodeLimits limits = {}) {
  for (;;) {
    const std::string text = co_await plan.ask();
    if (plan.heard) plan.heard(text);
    try {
      if (plan.use(protocol::decode<T>(text, limits)) == Verdict::done) co_return;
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

}  // namespace bv
