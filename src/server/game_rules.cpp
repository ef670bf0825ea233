/*
 * Answers logins, level and question requests, and the daily and VIP prizes by joining the fixed
 * content pack with the account state in the store. An answer is declared outside the store
 * transaction and filled by reference inside its lambda, so a return in the lambda ends only the
 * transaction's work and the answer still goes out. Prizes are drawn and saved before they are
 * shown, so a later spin gives what the game was told. A won prize becomes an award here; the
 * balance is not touched. Question sets take two steps: questions() starts the play,
 * add_questions() puts in the texts.
 */
#include "server/game_rules.h"

#include <algorithm>

#include <unordered_set>

#include "server/rule_helpers.h"
#include "service/protocol/prizes.h"

namespace bv::server {
namespace {

using namespace protocol;

UserEntity user_entity(const Account& a) {
  UserEntity u;
  u.user_id = a.user_id;
  u.username = "Player " + std::to_string(a.user_id);
  u.device_id = a.device_id;
  u.login_type = "device";
  u.user_coin = as_int32(a.coins);
  u.signup_time = a.signup_time;
  return u;
}

// The first sub level of a main level is open, and so is each one after a completed one.
bool is_open(const ContentMainLevel& main, std::size_t index, const std::unordered_set<std::int32_t>& completed) {
  // The test for 0 must come first: index is unsigned, and index - 1 would wrap around to a huge
  // position.
  return index == 0 || completed.contains(main.sub_levels[index - 1].sub_level_id);
}

std::unordered_set<std::int32_t> completed_set(StoreTx& tx, std::int32_t user_id) {
  const auto ids = tx.completed(user_id);
  return {ids.begin(), ids.end()};
}

}  // namespace

GameRules::GameRules(const ContentPack& pack, PublicLinks links, Store& store, const Clock& clock, RandomSource& random,
                     AccountLimiter& accounts, RuleSettings settings)
    : pack_(pack),
      links_(std::move(links)),
      store_(store),
      clock_(clock),
      random_(random),
      accounts_(accounts),
      settings_(settings),
      holds_(store, clock, settings.quarantine_check_s) {
  main_levels_.success = 1;
  main_levels_.message = "main levels";
  // Built once, since main_levels() hands out this same list by reference to every caller. The
  // pictures go through links_ because the parameter links has already been moved from.
  for (const ContentMainLevel& m : pack_.main_levels()) {
    main_levels_.level.push_back(
        MainLevelEntity{m.level_id, m.level_name, m.level_price, m.color_code, m.country, links_.picture(m.image)});
  }
}

LoginAnswer GameRules::login(const LoginRequest& request, std::string_view peer) {
  const std::int64_t now = clock_.now();
  LoginAnswer out;
  store_.write([&](StoreTx& tx) {
    auto account = tx.find_device(request.device_id);
    out.wire.message = account ? "logged in" : "account created";
    if (!account) {
      // The limiter is asked only when the device has no account, so a known device is never held
      // back. A refusal returns before anything is stored and leaves the answer's user and sucess
      // at their defaults.
      if (const auto wait = accounts_.admit(peer, now)) {
        out.retry_after = *wait;
        out.wire.message = "too many new accounts from this address: try again in " + std::to_string(*wait) + " s";
        return;
      }
      account = tx.create_user(request.device_id, request.signup_time, settings_.starting_coins, now);
      // The first VIP spin is available from now on, without a cooldown.
      tx.save_vip(account->user_id, VipState{now, random_.draw(1, vip_prize_count)});
      tx.add_entry(LedgerEntry{account->user_id, LedgerKind::Signup, {}, account->coins, 0, 0, account->coins, now});
    }
    out.wire.user = user_entity(*account);
    out.wire.sucess = 2;
  });
  return out;
}

SubLevelList GameRules::sub_levels(const SubLevelRequest& request) {
  SubLevelList out;
  const ContentMainLevel* main = pack_.main_level(request.main_level_id);
  if (main == nullptr) {
    out.message = "no main level " + std::to_string(request.main_level_id);
    return out;
  }
  std::unordered_set<std::int32_t> completed;
  store_.read([&](StoreTx& tx) { completed = completed_set(tx, request.user_id); });
  // Taken once for the whole list, so that all question counts rest on the same withheld
  // questions.
  const QuestionHolds::View view = holds_.current();
  for (std::size_t i = 0; i < main->sub_levels.size(); ++i) {
    const ContentSubLevel& s = main->sub_levels[i];
    out.level.push_back(SubLevelEntity{s.sub_level_id, main->level_id, s.level_name,
                                       static_cast<std::int32_t>(served_count(s, view)), s.level_price, s.country,
                                       s.color_code, links_.picture(s.image), is_open(*main, i, completed) ? 0 : 1,
                                       completed.contains(s.sub_level_id) ? 1 : 0});
  }
  out.success = 1;
  out.message = "sub levels";
  return out;
}

ServedQuestions GameRules::questions(const QuestionRequest& request) {
  ServedQuestions served_set;
  QuestionSet& out = served_set.set;
  const auto place = pack_.sub_level_in(request.main_level_id, request.sub_level_id);
  if (!place) {
    out.message = no_sub_level(request.main_level_id, request.sub_level_id);
    return served_set;
  }
  bool open = false;
  // The check and the start of the play share one transaction, so the play is started on the same
  // completions that opened the sub level. A locked one gets no play id.
  store_.write([&](StoreTx& tx) {
    open = is_open(*place->main, place->index, completed_set(tx, request.user_id));
    if (open) out.play_id = tx.start_play(request.user_id, request.sub_level_id, clock_.now());
  });
  if (!open) {
    out.message = "sub level " + std::to_string(request.sub_level_id) + " is locked";
    return served_set;
  }
  served_set.holds = holds_.current();
  // Points into the pack, which therefore has to outlive the set. It stays null on both refusals
  // above, and that is how add_questions recognises them.
  served_set.sub = &place->sub();
  out.success = 1;
  out.message = "questions";
  return served_set;
}

void GameRules::add_questions(ServedQuestions& served_set, std::string_view language) const {
  if (served_set.sub == nullptr) return;
  // Uses the view stored by questions() instead of a fresh one, so the texts match the holds the
  // set was made with even if a question is withheld in between.
  for (const ContentQuestion* q : served(*served_set.sub, served_set.holds)) {
    served_set.set.questionDetail.push_back(question_entity(*q, language));
  }
}

QuestionEntity GameRules::question_entity(const ContentQuestion& english, std::string_view language) const {
  // A language without a translation of this question finds nothing and falls back to English,
  // question by question, so one set can mix languages.
  const auto local = std::find_if(english.translations.begin(), english.translations.end(),
                                  [&](const ContentTranslation& t) { return t.language == language; });
  // The game checks a pick against correct_ans by text, so a translation names its own right option.
  const ContentQuestion q = local == english.translations.end() ? english : english.translated(*local);
  return QuestionEntity{q.que_id,     q.picture.empty() ? q.text : links_.picture(q.picture),
                        q.options[0], q.options[1],
                        q.options[2], q.options[3],
                        q.correct_ans, q.que_time};
}

// The day is counted in the configured time zone, so the prize changes at local midnight. The
// first call of a day writes the state, which is why callers need a write transaction.
DailyState GameRules::today(StoreTx& tx, std::int32_t user_id, std::int64_t now) {
  const std::int64_t day = settings_.time_zone.day_of(now);
  if (auto state = tx.daily(user_id, day)) return *state;
  // Drawn once per day and kept, so every check of the day agrees.
  DailyState state{day, random_.draw(1, daily_prize_count), false};
  tx.save_daily(user_id, state);
  return state;
}

VipState GameRules::vip(StoreTx& tx, std::int32_t user_id, std::int64_t now) {
  if (auto state = tx.vip(user_id)) return *state;
  VipState state{now, random_.draw(1, vip_prize_count)};
  tx.save_vip(user_id, state);
  return state;
}

CheckDailyRewardWrapper GameRules::check_daily_reward(const CheckDailyRewardRequest& request) {
  CheckDailyRewardWrapper out;
  store_.write([&](StoreTx& tx) {
    require_user(tx, request.user_id);
    // This may create today's state, and once that exists check_in_day no longer falls back to an
    // untaken prize of yesterday.
    const DailyState state = today(tx, request.user_id, clock_.now());
    out.reward_count = state.reward_count;
    out.reward = daily_prize(state.reward_count).amount;
    out.success = state.checked_in ? 0 : 1;
    out.message = state.checked_in ? "already checked in today" : "daily reward due";
  });
  return out;
}

DailyState GameRules::check_in_day(StoreTx& tx, std::int32_t user_id, std::int64_t now) {
  const std::int64_t day = settings_.time_zone.day_of(now);
  // Example: day 10 was checked but not taken, and the check-in comes on day 11. With no state for
  // 11 yet, day 10 is returned; once that is marked taken, the next check-in finds it so and goes
  // on to day 11.
  if (!tx.daily(user_id, day)) {
    // A game left open over midnight spins the wheel it was shown yesterday: that day's
    // prize, checked but never taken, is the one its wheel turns to.
    if (auto yesterday = tx.daily(user_id, day - 1); yesterday && !yesterday->checked_in) return *yesterday;
  }
  return today(tx, user_id, now);
}

DailyCheckInWrapper GameRules::daily_check_in(const DailyCheckInRequest& request) {
  DailyCheckInWrapper out;
  store_.write([&](StoreTx& tx) {
    require_user(tx, request.user_id);
    const std::int64_t now = clock_.now();
    DailyState state = check_in_day(tx, request.user_id, now);
    const Prize prize = daily_prize(state.reward_count);
    out.reward = prize.amount;
    // The state was already stored as taken, so this refusal has written nothing.
    if (state.checked_in) {
      out.error = true;
      out.message = "already checked in today";
      return;
    }
    state.checked_in = true;
    // state carries its own day, so a prize of yesterday is marked under yesterday and today's
    // stays open.
    tx.save_daily(request.user_id, state);
    out.reward_count = state.reward_count;
    out.kind = static_cast<std::int32_t>(prize.kind);
    out.message = "checked in";
    // An empty prize still uses up the day, as the state is already saved, but leaves no award.
    if (prize.kind == WinItems::NONE) return;
    // Coins are the service's to pay; the other kinds only when the game says it claims them.
    const bool credited_by_game = prize.kind != WinItems::COIN && request.award_claims.value_or(0) != 1;
    // An absent award_claims counts as 0: a prize other than coins is then credited by the game. A
    // coin prize gives false here whatever the request says.
    const Award award{0, PrizeSource::Daily, state.reward_count, out.kind, prize.amount, now, credited_by_game};
    const std::int64_t id = tx.add_award(request.user_id, award, now);
    // The id is told only when there is something left for the game to claim.
    if (!credited_by_game) out.award_id = id;
  });
  return out;
}

DailyTimerWrapper GameRules::daily_timer(const DailyTimerRequest& request) {
  DailyTimerWrapper out;
  store_.write([&](StoreTx& tx) {
    require_user(tx, request.user_id);
    const std::int64_t now = clock_.now();
    // A first call draws and saves the prize, so the number shown here is the one
    // update_daily_timer awards later.
    const VipState state = vip(tx, request.user_id, now);
    out.diff = as_int32(state.available_at - now);
    out.reward_count = state.reward_count;
    out.diff1 = settings_.time_zone.format(state.available_at);
    out.message = out.diff == 0 ? "VIP spin available" : "VIP spin cooling down";
  });
  return out;
}

UpdateDailyTimerWrapper GameRules::update_daily_timer(const UpdateDailyTimerRequest& request) {
  UpdateDailyTimerWrapper out;
  store_.write([&](StoreTx& tx) {
    const Account account = require_user(tx, request.user_id);
    // The balance before the prize: the spin only records an award, and the coins come with its
    // claim.
    out.user_coin = as_int32(account.coins);
    const std::int64_t now = clock_.now();
    const VipState state = vip(tx, request.user_id, now);
    out.reward_count = state.reward_count;
    // A spin at exactly available_at is allowed. A refusal reports the time left and keeps the
    // drawn prize for the next try.
    if (state.available_at > now) {
      out.error = true;
      out.diff = as_int32(state.available_at - now);
      out.diff1 = settings_.time_zone.format(state.available_at);
      out.message = "VIP spin not available yet";
      return;
    }
    const std::int32_t coins = vip_prize_coins(state.reward_count);
    const auto coin_kind = static_cast<std::int32_t>(WinItems::COIN);
    out.award_id = tx.add_award(request.user_id, Award{0, PrizeSource::Vip, state.reward_count, coin_kind, coins, now, false}, now);
    out.kind = coin_kind;
    out.amount = coins;
    // With the default cooldown of 14400 s, a spin at 1000000 opens the next at 1014400. Saving
    // the new state in the same transaction as the award keeps a repeated request from winning the
    // same spin twice; reward_count in the answer remains that of the prize just won.
    const VipState next{now + settings_.vip_cooldown_s, random_.draw(1, vip_prize_count)};
    tx.save_vip(request.user_id, next);
    out.diff = as_int32(next.available_at - now);
    out.diff1 = settings_.time_zone.format(next.available_at);
    out.message = "VIP prize of " + std::to_string(coins) + " coins ready to collect";
  });
  return out;
}

}  // namespace bv::server
