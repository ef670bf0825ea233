// The rules that move coins and items: level completions, purchases, prize claims. Each runs in
// one write transaction and enters what it moved in the ledger, under the operation's key when
// it has one, so that a repeat of the operation finds its first answer there.
#include <string>

#include "server/game_rules.h"
#include "server/rule_helpers.h"
#include "service/protocol/offers.h"
#include "service/protocol/prizes.h"

namespace bv::server {
namespace {

using namespace protocol;

// A number outside the enum is named by its value, so a refusal can still say which item was asked
// for.
std::string item_name(std::int32_t item) {
  switch (item) {
    case static_cast<std::int32_t>(PurchaseItem::BOMB): return "bomb";
    case static_cast<std::int32_t>(PurchaseItem::LIFE): return "life";
    case static_cast<std::int32_t>(PurchaseItem::PASS): return "pass";
    default: return "item " + std::to_string(item);
  }
}

std::string seconds(std::int64_t n) { return std::to_string(n) + (n == 1 ? " second" : " seconds"); }

// A completion answered before: the same answer, with the balance as it is now.
void answer_paid_before(LevelCompleteWrapper& out, const std::optional<LedgerEntry>& entry) {
  out.Success = 1;
  out.repeat = true;
  // A play can be marked paid with no entry found for it; the answer then reports 0 coins earned.
  out.earned_coin = entry ? as_int32(entry->coins) : 0;
  out.message = "level complete: this play was paid before";
}

}  // namespace

// The pace is a generic cell rate: each paid completion moves it one interval on from the later
// of itself and now, and a completion pays while the pace is at most burst - 1 intervals ahead.
std::optional<GameRules::Refusal> GameRules::completion_bounds(Account& account, const Play& play,
                                                               std::size_t questions, std::int64_t now) const {
  // With 10 questions at 2 seconds each the shortest play is 20 seconds: one started at 100 and
  // completed at 112 lasted 12 and is refused with 8 seconds to wait.
  const std::int64_t shortest = static_cast<std::int64_t>(questions) * settings_.min_seconds_per_question;
  if (const std::int64_t lasted = now - play.started_at; lasted < shortest) {
    const std::string what = questions == 1 ? "this question takes" : "these " + std::to_string(questions) + " questions take";
    return Refusal{"Too quick: " + what + " at least " + seconds(shortest) + ".", shortest - lasted};
  }
  // A burst of zero or less switches the pace limit off and leaves completion_pace as it was.
  if (settings_.completion_burst <= 0) return std::nullopt;
  // The clock counts seconds but completion_pace is kept in milliseconds, so both sides are scaled
  // before they are compared.
  const std::int64_t now_ms = now * 1000;
  const std::int64_t interval_ms = settings_.completion_interval_s * 1000;
  const std::int64_t from = std::max(account.completion_pace, now_ms);
  // With a burst of 3 and an interval of 60 seconds, the pace may be 120 seconds ahead. Three
  // completions at one moment find it 0, 60 and 120 seconds ahead and pay; a fourth finds it 180
  // ahead and is told to wait 60.
  const std::int64_t ahead = from - now_ms - (settings_.completion_burst - 1) * interval_ms;
  if (ahead > 0) {
    // Rounds up to whole seconds, so a client that waits as told isn't early: 1 ms gives 1 second,
    // 1001 ms gives 2.
    const std::int64_t wait = (ahead + 999) / 1000;
    return Refusal{"Too many levels in a short time: try again in " + seconds(wait) + ".", wait};
  }
  // Changes only the caller's copy of the account; level_complete stores it together with the
  // coins.
  account.completion_pace = from + interval_ms;
  return std::nullopt;
}

// Finds the play (by its id, or the current one of the sub level), answers a play already paid
// from its ledger entry, applies completion_bounds, and only then writes. Marking, payment, ledger
// entry and answer counts share one transaction. A refusal leaves through an early return with its
// reason in the message.
LevelCompleteWrapper GameRules::level_complete(const LevelCompleteRequest& request) {
  LevelCompleteWrapper out;
  const auto place = pack_.sub_level_in(request.main_level_id, request.sub_level_id);
  // Read before the transaction: reading what is withheld may ask the store.
  const std::size_t questions = place ? served_count(place->sub(), holds_.current()) : 0;
  store_.write([&](StoreTx& tx) {
    Account account = require_user(tx, request.user_id);
    // Set before the checks, so refusals and repeats carry the current balance too.
    out.user_coin = as_int32(account.coins);
    if (!place) {
      out.message = no_sub_level(request.main_level_id, request.sub_level_id);
      return;
    }
    std::optional<Play> play;
    if (request.play_id) {
      out.play_id = *request.play_id;
      play = tx.find_play(request.user_id, *request.play_id);
      if (!play) {
        // A play the next question set of its sub level replaced: its entry says if it was paid.
        const auto entry = tx.find_entry(request.user_id, LedgerKind::Level, std::to_string(*request.play_id));
        // A Level entry keeps the sub level in its item field. Comparing it stops a play id paid
        // for one sub level from counting as a repeat in another; such a request falls through to
        // the refusal below.
        if (entry && entry->item == request.sub_level_id) return answer_paid_before(out, entry);
      }
      if (!play || play->sub_level_id != request.sub_level_id) {
        out.message = "no play " + std::to_string(*request.play_id) + " of sub level " +
                      std::to_string(request.sub_level_id) + " is under way";
        return;
      }
    } else {
      play = tx.current_play(request.user_id, request.sub_level_id);
      if (!play) {
        out.message = "no question set of sub level " + std::to_string(request.sub_level_id) + " was handed out";
        return;
      }
      out.play_id = play->play_id;
    }
    // Without a play id, a client repeats a completion whose answer it lost this way too.
    if (play->paid) {
      // Returning before completion_bounds means a repeat uses up no pace and is never refused as
      // too quick.
      return answer_paid_before(out, tx.find_entry(request.user_id, LedgerKind::Level, std::to_string(play->play_id)));
    }
    const std::int64_t now = clock_.now();
    // Must come before the first write: a refusal returns normally from the transaction, so
    // anything written earlier would not be undone by an exception.
    if (const auto refused = completion_bounds(account, *play, questions, now)) {
      out.message = refused->message;
      out.retry_after = as_int32(refused->retry_after);
      return;
    }
    tx.mark_completed(request.user_id, request.sub_level_id, now);
    const std::int64_t before = account.coins;
    // The ledger entry and earned_coin use the change in the balance, not the setting, so they
    // agree with what add_coins really added.
    account.coins = add_coins(account.coins, settings_.level_award);
    tx.save_account(account);
    tx.add_entry(LedgerEntry{request.user_id, LedgerKind::Level, std::to_string(play->play_id), account.coins - before,
                             request.sub_level_id, 0, account.coins, now});
    // Reached only by a completion that pays, so a repeated request doesn't count its answers
    // twice.
    if (request.answers) {
      const std::vector<AnswerCount> counts = answer_counts(place->sub(), *request.answers);
      tx.add_answers(request.user_id, counts);
      out.answers_counted = static_cast<std::int32_t>(counts.size());
    }
    out.Success = 1;
    out.user_coin = as_int32(account.coins);
    out.earned_coin = as_int32(account.coins - before);
    out.message = "level complete: " + std::to_string(settings_.level_award) + " coins";
  });
  return out;
}

UpdateCoinWrapper GameRules::coin_update(const CoinUpdateRequest& request) {
  UpdateCoinWrapper out;
  store_.write([&](StoreTx& tx) {
    Account account = require_user(tx, request.user_id);
    out.user_coin = as_int32(account.coins);
    // Goes first because purchase looks for an earlier purchase under the key before it checks the
    // coins, and makes its own check afterwards.
    if (request.type == UpdateCategory::MINUS) return purchase(tx, account, request, out);
    if (request.coin <= 0) {
      out.message = "coin must be positive";
    } else if (request.type == UpdateCategory::PLUS) {
      claim_coins(tx, account, request.coin, out);
    } else {
      out.message = "type must be 1 (PLUS) or 2 (MINUS)";
    }
  });
  return out;
}

// Takes coins for an item, or just takes coins when no item is named. The caller has already put
// the current balance in `out`, which the refusals and the repeat answer rely on.
void GameRules::purchase(StoreTx& tx, Account& account, const CoinUpdateRequest& request, UpdateCoinWrapper& out) {
  const std::string key = request.purchase_id ? request.purchase_id->text : std::string();
  out.purchase_id = key;
  // The lookup precedes the price and balance checks, so a repeat succeeds even when the first
  // purchase left too few coins for another. Without a key no earlier purchase is looked for.
  if (!key.empty()) {
    if (const auto entry = tx.find_entry(request.user_id, LedgerKind::Purchase, key)) {
      out.sucess = 1;
      out.repeat = true;
      out.item = entry->item;
      out.amount = entry->amount;
      out.message = "purchase " + key + " was made before";
      return;
    }
  }
  if (request.coin <= 0) {
    out.message = "coin must be positive";
    return;
  }
  // Stays 0 when the request names no item; the entry then records item 0 and amount 0.
  std::int32_t amount = 0;
  if (request.item) {
    const auto offered = offer(*request.item);
    if (!offered) {
      out.message = "the shop sells no " + item_name(*request.item);
      return;
    }
    // The client's price must equal the shop's: for an item at 50 coins, a request with 40 or 60
    // is refused and nothing is taken.
    if (offered->price != request.coin) {
      out.message = "a " + item_name(*request.item) + " costs " + std::to_string(offered->price) + " coins";
      return;
    }
    amount = offered->for_coins;
  }
  // A balance equal to the price is enough and ends at 0. With the check for positive coins above,
  // a purchase can't make the balance negative.
  if (account.coins < request.coin) {
    out.message = "not enough coins";
    return;
  }
  const std::int64_t now = clock_.now();
  account.coins -= request.coin;
  tx.save_account(account);
  // The coins and what they bought go in the same transaction: both or neither.
  tx.add_entry(LedgerEntry{request.user_id, LedgerKind::Purchase, key, -static_cast<std::int64_t>(request.coin),
                           request.item.value_or(0), amount, account.coins, now});
  out.sucess = 1;
  out.user_coin = as_int32(account.coins);
  out.item = request.item.value_or(0);
  out.amount = amount;
  out.message = "coins updated";
}

// A client can't add coins at will: the number it sends only selects an owed award, and pay_award
// credits the award's own amount.
void GameRules::claim_coins(StoreTx& tx, Account& account, std::int32_t coins, UpdateCoinWrapper& out) {
  const auto award = tx.owed_coin_award(account.user_id, coins);
  if (!award) {
    out.message = "no unclaimed prize of " + std::to_string(coins) + " coins";
    return;
  }
  pay_award(tx, account, *award, clock_.now());
  out.sucess = 1;
  out.user_coin = as_int32(account.coins);
  out.award_id = award->award_id;
  out.message = "coins updated";
}

// Pays, marks and records one award for both claim_coins and claim_prize. It doesn't check whether
// the award was claimed already: claim_prize tests that first, and claim_coins relies on
// owed_coin_award.
void GameRules::pay_award(StoreTx& tx, Account& account, const Award& award, std::int64_t now) {
  const std::int64_t before = account.coins;
  // Other kinds leave the balance alone: their entry shows a change of 0 coins, while its kind and
  // amount tell what was won.
  if (award.kind == static_cast<std::int32_t>(WinItems::COIN)) {
    account.coins = add_coins(account.coins, award.amount);
    tx.save_account(account);
  }
  tx.mark_claimed(award.award_id, now);
  tx.add_entry(LedgerEntry{account.user_id, LedgerKind::Prize, std::to_string(award.award_id), account.coins - before,
                           award.kind, award.amount, account.coins, now});
}

ClaimPrizeWrapper GameRules::claim_prize(const ClaimPrizeRequest& request) {
  ClaimPrizeWrapper out;
  out.award_id = request.award_id;
  store_.write([&](StoreTx& tx) {
    Account account = require_user(tx, request.user_id);
    out.user_coin = as_int32(account.coins);
    const auto award = tx.find_award(request.user_id, request.award_id);
    if (!award) {
      out.message = "no prize " + std::to_string(request.award_id);
      return;
    }
    // Set for a first claim and a repeat alike; `repeat` tells them apart.
    out.success = 1;
    out.kind = award->kind;
    out.amount = award->amount;
    if (award->claimed) {
      out.repeat = true;
      out.message = "prize " + std::to_string(request.award_id) + " was claimed before";
      return;
    }
    pay_award(tx, account, *award, clock_.now());
    // Read again because pay_award may have changed the account since the first reading.
    out.user_coin = as_int32(account.coins);
    out.message = "prize claimed";
  });
  return out;
}

// Only lists, claims nothing. Balance and prizes come from the same read transaction, and having
// none owed is still a success with an empty list.
OwedPrizesWrapper GameRules::owed_prizes(const OwedPrizesRequest& request) {
  OwedPrizesWrapper out;
  store_.read([&](StoreTx& tx) {
    out.user_coin = as_int32(require_user(tx, request.user_id).coins);
    for (const Award& a : tx.owed_awards(request.user_id)) {
      out.prizes.push_back(OwedPrize{a.award_id, a.source == PrizeSource::Daily ? "daily" : "vip", a.reward_count, a.kind,
                                     a.amount, a.awarded_at});
    }
  });
  out.success = 1;
  out.message = std::to_string(out.prizes.size()) + " prizes owed";
  return out;
}

}  // namespace bv::server
