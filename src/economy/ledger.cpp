/*
 * Carries purchases, prize claims, level awards and question reports to the service and credits
 * them from its answers. The static calls and Complete build a PendingOperation, keep_and_send
 * writes it to the outbox and starts a Send routine, and Send passes the answer to the settle
 * method of its kind. Start feeds the operations left in the outbox into the same path, then
 * offers owed prizes. sending_ allows one routine per operation, and awaited_ links a level award
 * to the pop-up waiting for it. A prize without an award id bypasses the outbox.
 */
#include "economy/ledger.h"

#include <algorithm>
#include <functional>
#include <utility>

#include "economy/collect_items.h"
#include "economy/counter_credit.h"
#include "economy/economy_texts.h"
#include "engine/log.h"
#include "engine/node.h"
#include "engine/scene.h"
#include "service/answer_log.h"
#include "service/ask_until.h"
#include "service/pp_manager.h"
#include "service/report_id.h"
#include "service/web.h"
#include "session/session.h"
#include "shell/show_toast.h"
#include "shell/ui_manager.h"
#include "i18n/messages.h"

namespace bv {

namespace {

using Kind = PendingOperation::Kind;
using protocol::UpdateCategory;

// Sent again a second after a failure, then with the shared back-off.
constexpr double kFirstRetryS = 1.0;

// `make(web)` sent through the scene's service client; a request that never answers without one.
template <class Make>
Call send_with(engine::Scene& scene, Make make) {
  // `make` runs before this returns, so the callers' inner lambdas may hold the operation by
  // reference; the outer `ask` lambdas, which serve the retries, hold a copy.
  Web* web = Web::Instance(scene);
  return web ? web->send(make(*web)) : Call{};
}

// `coin` carries the price as it was kept, and MINUS gives the direction. The kept key goes out as
// purchase_id on every resend, so all copies of one purchase carry the same id.
protocol::CoinUpdateRequest purchase_form(const Web& web, const PendingOperation& op) {
  return {.user_id = web.UserId(),
          .coin = op.coin,
          .type = UpdateCategory::MINUS,
          .purchase_id = protocol::OperationKey{op.key},
          .item = op.item};
}

protocol::LevelCompleteRequest award_form(const Web& web, const PendingOperation& op) {
  protocol::LevelCompleteRequest form = web.LevelCompleteForm(op.main_level, op.sub_level);
  form.play_id = op.play_id;
  // A kept text this version cannot read again is left out rather than failing the award.
  if (op.answers) form.answers = protocol::parse_answer_batch(*op.answers);
  return form;
}

protocol::ReportQuestionRequest report_form(const Web& web, const PendingOperation& op, protocol::ReportReason reason) {
  return {.user_id = web.UserId(), .que_id = op.que_id, .reason = reason, .report_id = protocol::OperationKey{op.key}};
}

bool known_purchase_item(std::int32_t item) { return protocol::offer(item).has_value(); }

std::string repeat_note(bool repeat) { return repeat ? " (answered before)" : ""; }

// The owed prizes, asked until an answer decodes; nothing when the service cannot be reached.
engine::Task<std::optional<protocol::OwedPrizesWrapper>> OwedPrizesTask(engine::Scene& scene) {
  return ask_or_nothing<protocol::OwedPrizesWrapper>(scene, {
      .ask = [&scene] {
        return send_with(scene, [](const Web& web) { return protocol::OwedPrizesRequest{.user_id = web.UserId()}; });
      },
      .first_retry = RetryTiming::after(kFirstRetryS),
      .heard = [&scene](const std::string& text) { log_answer(scene.log(), "OwedPrizes : ", text); },
      .what = "owed prizes",
  });
}

}  // namespace

Ledger* Ledger::Instance(engine::Scene& scene) { return session(scene).registered.get<Ledger>(); }

void Ledger::on_create() {
  registration_ = session(scene()).registered.claim(this);
  logged_in_ = session(scene()).hooks.LoggedIn.attach([this] { Start(); });
}

// Built anew over the preference store on each call, so no Outbox is held across a wait; nullopt
// when the scene has no store.
std::optional<Outbox> Ledger::outbox() {
  engine::Prefs* store = PPManager::Store(scene());
  if (store == nullptr) return std::nullopt;
  return Outbox(*store, scene().log());
}

void Ledger::Buy(engine::Scene& scene, protocol::PurchaseItem item, const protocol::Offer& offer) {
  Ledger* ledger = Instance(scene);
  if (ledger == nullptr) {
    scene.log().error("Ledger : none in the scene; the purchase was not made");
    return;
  }
  // The key is made once, here, and kept with the operation. Price and amount are copied from the
  // offer too, so a send after a restart still asks for what was bought.
  ledger->keep_and_send({.kind = Kind::Purchase,
                         .key = new_purchase_id(),
                         .item = static_cast<std::int32_t>(item),
                         .coin = offer.price,
                         .amount = offer.for_coins});
}

void Ledger::Claim(engine::Scene& scene, const WonPrize& prize) {
  Ledger* ledger = Instance(scene);
  if (ledger == nullptr) {
    scene.log().error("Ledger : none in the scene; the prize stays owed");
    return;
  }
  // An award_id of 0 means the service named no award: there is no id to claim by, so the prize
  // takes the first protocol's way.
  if (prize.award_id == 0) {
    ledger->claim_unnamed(prize);
    return;
  }
  // The award id is the key as well: award 42 has the key "42", by which OfferOwed and OwedFrom
  // find a claim already on its way.
  ledger->keep_and_send({.kind = Kind::PrizeClaim,
                         .key = std::to_string(prize.award_id),
                         .amount = prize.amount,
                         .prize_kind = static_cast<std::int32_t>(prize.kind),
                         .award_id = prize.award_id});
}

void Ledger::Report(engine::Scene& scene, std::int32_t que_id, protocol::ReportReason reason) {
  Ledger* ledger = Instance(scene);
  if (ledger == nullptr) {
    scene.log().error("Ledger : none in the scene; the report of question " + std::to_string(que_id) + " was not made");
    return;
  }
  ledger->keep_and_send({.kind = Kind::QuestionReport,
                         .key = new_report_id(que_id, ledger->report_keys_).text,
                         .que_id = que_id,
                         .reason = static_cast<std::int32_t>(reason)});
}

engine::Task<protocol::LevelCompleteWrapper> Ledger::Complete(std::int32_t main, std::int32_t sub, std::int64_t play_id,
                                                              std::optional<protocol::AnswerBatch> answers) {
  const PendingOperation op{.kind = Kind::LevelAward,
                            .key = std::to_string(play_id),
                            .main_level = main,
                            .sub_level = sub,
                            .play_id = play_id,
                            .answers = answers ? std::optional(protocol::answer_batch_text(*answers)) : std::nullopt};
  AwardAnswer answer = std::make_shared<std::optional<protocol::LevelCompleteWrapper>>();
  // Registered before the sending starts, since settle_award looks the key up to find who waits.
  // The map, this routine and the lambda below share one optional. A refusal fills it too, so the
  // caller has to test Success.
  awaited_[op.key] = answer;
  keep_and_send(op);
  std::function<bool()> answered = [answer] { return answer->has_value(); };
  co_await engine::until(std::move(answered));
  co_return **answer;
}

void Ledger::Start() {
  if (auto box = outbox()) {
    const auto ops = box->pending();
    if (!ops.empty()) scene().log().info("Ledger : " + std::to_string(ops.size()) + " operations from before are sent again");
    for (const auto& op : ops) send(op);
  }
  node().start(OfferOwed());
}

void Ledger::keep_and_send(const PendingOperation& op) {
  auto box = outbox();
  if (!box) {
    scene().log().error("Ledger : no preference store; " + op.key + " was not kept");
    return;
  }
  // Kept before it is sent: if the app ends between the two, Start finds the operation and sends
  // it. Without a store nothing is sent at all.
  box->add(op);
  send(op);
}

void Ledger::send(const PendingOperation& op) {
  // insert gives false in `second` when the pair is already there, so one operation has one
  // routine at a time. The kind is part of the pair because keys of different kinds can be equal:
  // play 42 and award 42 both have the key "42".
  if (!sending_.insert({op.kind, op.key}).second) return;
  node().start(Send(op));
}

// The operation is taken by value because the routine outlives its caller: the list that Start
// reads it from is gone before the answer arrives. Each branch asks with the form and answer type
// of its kind, then settles.
engine::Routine Ledger::Send(PendingOperation op) {
  if (op.kind == Kind::Purchase) {
    auto asking = ask<protocol::UpdateCoinWrapper>(scene(), {
        .ask = [this, op] { return send_with(scene(), [&op](const Web& web) { return purchase_form(web, op); }); },
        .first_retry = RetryTiming::after(kFirstRetryS),
        .heard = [this](const std::string& text) { log_answer(scene().log(), "Purchase : ", text); },
        .what = "purchase answer",
    });
    settle_purchase(op, co_await asking);
  } else if (op.kind == Kind::LevelAward) {
    auto asking = ask<protocol::LevelCompleteWrapper>(scene(), {
        .ask = [this, op] { return send_with(scene(), [&op](const Web& web) { return award_form(web, op); }); },
        .first_retry = RetryTiming::after(kFirstRetryS),
        .heard = [this](const std::string& text) { log_answer(scene().log(), "CallSucess : ", text); },
        .what = "level completion",
    });
    settle_award(op, co_await asking);
  } else if (op.kind == Kind::QuestionReport) {
    const auto reason = protocol::report_reason(op.reason);
    if (!reason) {
      scene().log().error("Ledger : report " + op.key + " has no reason " + std::to_string(op.reason) + "; dropped");
      // A number that gives no ReportReason cannot be put in a request, so the report is settled
      // with no effect rather than tried again at each start.
      if (auto box = outbox()) box->settle(op, {});
    } else {
      auto asking = ask<protocol::ReportQuestionWrapper>(scene(), {
          .ask = [this, op, r = *reason] {
            return send_with(scene(), [&op, r](const Web& web) { return report_form(web, op, r); });
          },
          .first_retry = RetryTiming::after(kFirstRetryS),
          .heard = [this](const std::string& text) { log_answer(scene().log(), "ReportQuestion : ", text); },
          .what = "question report answer",
      });
      settle_report(op, co_await asking);
    }
  } else {
    auto asking = ask<protocol::ClaimPrizeWrapper>(scene(), {
        .ask = [this, op] {
          return send_with(scene(), [&op](const Web& web) {
            return protocol::ClaimPrizeRequest{.user_id = web.UserId(), .award_id = op.award_id};
          });
        },
        .first_retry = RetryTiming::after(kFirstRetryS),
        .heard = [this](const std::string& text) { log_answer(scene().log(), "ClaimPrize : ", text); },
        .what = "prize claim answer",
    });
    settle_claim(op, co_await asking);
  }
  sending_.erase({op.kind, op.key});
}

// Nothing was taken on a refusal, so the device has nothing to undo.
void Ledger::settle_purchase(const PendingOperation& op, const protocol::UpdateCoinWrapper& answer) {
  auto box = outbox();
  if (!box) return;
  if (answer.sucess != 1) {
    scene().log().warning("Ledger : purchase " + op.key + " refused (" + answer.message + ")");
    box->settle(op, {});
    ShowToast::Toast(scene())(i18n::tr(scene(), economy::kPurchaseRefused));
    return;
  }
  // What the service recorded; a service that answers no item gives what the offer said.
  const std::int32_t item = answer.item != 0 ? answer.item : op.item;
  // Chosen by the answer's item, not by the answer's amount: item 2 with amount 0 gives 0 even if
  // the offer said 3, while item 0 gives the kept 3.
  const std::int32_t amount = answer.item != 0 ? answer.amount : op.amount;
  // The callback is the credit, run by settle for an operation not credited before; otherwise
  // settle returns false and only the shown balance is renewed below. The balance is set after the
  // credit, so the service's figure is the last one written.
  const bool settled = box->settle(op, [&] {
    if (known_purchase_item(item)) economy::credit_purchase(scene(), static_cast<protocol::PurchaseItem>(item), amount);
    economy::show_service_balance(scene(), answer.user_coin);
  });
  if (!settled) {
    economy::show_service_balance(scene(), answer.user_coin);
    scene().log().info("Ledger : purchase " + op.key + " was credited before");
    return;
  }
  scene().log().info("Ledger : purchase " + op.key + " of item " + std::to_string(item) + " gave " +
                     std::to_string(amount) + repeat_note(answer.repeat));
}

void Ledger::settle_claim(const PendingOperation& op, const protocol::ClaimPrizeWrapper& answer) {
  auto box = outbox();
  if (!box) return;
  if (answer.success != 1) {
    // The service did not pay it: when it still owes it, the next start offers it again.
    scene().log().warning("Ledger : prize " + op.key + " refused (" + answer.message + ")");
    // Settled with no effect, so the claim leaves the outbox and a later OfferOwed does not skip
    // this prize.
    box->settle(op, {});
    return;
  }
  const auto kind = static_cast<protocol::WinItems>(answer.kind);
  const bool settled = box->settle(op, [&] {
    economy::credit_prize(scene(), kind, answer.amount);
    economy::show_service_balance(scene(), answer.user_coin);
  });
  if (!settled) economy::show_service_balance(scene(), answer.user_coin);
  scene().log().info("Ledger : prize " + op.key + " paid, kind " + std::to_string(answer.kind) + " amount " +
                     std::to_string(answer.amount) + repeat_note(answer.repeat) + (settled ? "" : ", credited before"));
}

// A refusal pays nothing and is not sent again; the pop-up shows its message.
void Ledger::settle_award(const PendingOperation& op, const protocol::LevelCompleteWrapper& answer) {
  auto found = awaited_.extract(op.key);
  // The pointer has to be moved out of the map node, not copied: a copy would leave the node's own
  // reference alive, and use_count would be 2 with nobody waiting. Moved, it is 1 once Complete's
  // routine is gone and higher while that still waits.
  const AwardAnswer waiter = found.empty() ? nullptr : std::move(found.mapped());
  // A pop-up hidden meanwhile has let go of its copy: nobody else shows this answer.
  const bool awaited = waiter && waiter.use_count() > 1;
  auto box = outbox();
  const bool settled = box && box->settle(op, [&] {
    if (answer.Success == 1 && !awaited) economy::show_service_balance(scene(), answer.user_coin);
  });
  if (answer.Success != 1) {
    scene().log().warning("Ledger : level award " + op.key + " refused (" + answer.message + ")");
  } else {
    scene().log().info("Ledger : level award " + op.key + " paid " + std::to_string(answer.earned_coin) +
                       repeat_note(answer.repeat) + (settled || !box ? "" : ", credited before"));
  }
  // Filled for refusals and without a store as well: a value in this optional is what ends the
  // wait in Complete.
  if (waiter) *waiter = answer;
}

// A refusal (a question the service does not know) is not sent again either.
void Ledger::settle_report(const PendingOperation& op, const protocol::ReportQuestionWrapper& answer) {
  if (auto box = outbox()) box->settle(op, {});
  if (answer.success != 1) {
    scene().log().warning("Ledger : report " + op.key + " of question " + std::to_string(op.que_id) + " refused (" +
                          answer.message + ")");
    return;
  }
  scene().log().info("Ledger : report " + op.key + " of question " + std::to_string(op.que_id) + " taken" +
                     repeat_note(answer.repeat));
}

// The first protocol: bombs and passes are the device's; coins are reported as a coin increase,
// and the answer's balance is shown.
void Ledger::claim_unnamed(const WonPrize& prize) {
  // Credited at once and without the outbox: the prize has no id by which a repeat could be told,
  // so no operation is kept and a restart does not send it again.
  economy::credit_prize(scene(), prize.kind, prize.amount);
  if (prize.kind != protocol::WinItems::COIN) return;
  calls_.add(send_with(scene(),
                       [&prize](const Web& web) {
                         return protocol::CoinUpdateRequest{.user_id = web.UserId(), .coin = prize.amount, .type = UpdateCategory::PLUS};
                       }),
             [this](const std::string& text) {
               log_answer(scene().log(), "CoinUpdate : ", text);
               try {
                 const auto answer = protocol::decode<protocol::UpdateCoinWrapper>(text);
                 if (answer && answer->sucess == 1) economy::show_service_balance(scene(), answer->user_coin);
               } catch (const protocol::DecodeError& e) {
                 scene().log().error(std::string("Ledger : ") + e.what());
               }
             });
}

engine::Routine Ledger::OfferOwed() {
  // Offered over the title screen, not over the loading bar. The test is made in a statement
  // of its own: no temporary of it lives in the routine's frame across the wait.
  std::function<bool()> loaded = [this] {
    const UIManager* ui = UIManager::Instance(scene());
    return ui == nullptr || !ui->loadingScreen->visible();
  };
  co_await engine::until(std::move(loaded));
  const auto owed = co_await OwedPrizesTask(scene());
  if (!owed || owed->success != 1) co_return;
  economy::show_service_balance(scene(), owed->user_coin);
  auto box = outbox();
  for (const auto& prize : owed->prizes) {
    // Built with kind and key alone, for the lookup in the outbox; this operation is not sent.
    const PendingOperation claim{.kind = Kind::PrizeClaim, .key = std::to_string(prize.award_id)};
    if (box && box->holds(claim)) continue;
    scene().log().info("Ledger : prize " + claim.key + " of the " + prize.source + " wheel is still owed");
    CollectPopUpHooks::Open(scene())(WonPrize{.award_id = prize.award_id,
                                              .kind = static_cast<protocol::WinItems>(prize.kind),
                                              .amount = prize.amount,
                                              .over_wheel = false});
  }
}

// `source` is taken by value, as the routine still reads it after the wait, when a caller's
// temporary string would be gone. nullopt stands for an unreachable service, a refusal and no
// match alike.
engine::Task<std::optional<protocol::OwedPrize>> Ledger::OwedFrom(engine::Scene& scene, std::string source) {
  const auto owed = co_await OwedPrizesTask(scene);
  if (!owed || owed->success != 1) co_return std::nullopt;
  Ledger* ledger = Instance(scene);
  auto box = ledger ? ledger->outbox() : std::nullopt;
  // Walked from the back, where the newest prize stands. With daily 11, vip 12 and daily 14 owed
  // and a claim of 14 in the outbox, source "daily" gives 11.
  for (auto it = owed->prizes.rbegin(); it != owed->prizes.rend(); ++it) {
    if (it->source != source) continue;
    if (box && box->holds({.kind = Kind::PrizeClaim, .key = std::to_string(it->award_id)})) continue;
    co_return *it;
  }
  co_return std::nullopt;
}

}  // namespace bv
