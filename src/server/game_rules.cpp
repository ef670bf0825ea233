#include "server/game_rules.h"

#include <algorithm>
#include <limits>
#include <unordered_set>

#include "service/protocol/prizes.h"

namespace bv::server {
namespace {

using namespace protocol;

constexpr std::int64_t coin_cap = std::numeric_limits<std::int32_t>::max();

std::int32_t as_int32(std::int64_t value) {
  return static_cast<std::int32_t>(std::clamp<std::int64_t>(value, 0, coin_cap));
}

// Balances stop at the largest number the answers can carry instead of wrapping.
std::int64_t add_coins(std::int64_t balance, std::int64_t amount) { return std::min(balance + amount, coin_cap); }

Account require_user(StoreTx& tx, std::int32_t user_id) {
  auto account = tx.find_user(user_id);
  if (!account) throw StoreError("no account " + std::to_string(user_id));
  return *account;
}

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
  return index == 0 || completed.contains(main.sub_levels[index - 1].sub_level_id);
}

std::unordered_set<std::int32_t> completed_set(StoreTx& tx, std::int32_t user_id) {
  const auto ids = tx.completed(user_id);
  return {ids.begin(), ids.end()};
}

// The sub level when it belongs to the given main level.
std::optional<SubLevelPlace> place_in(const ContentPack& pack, std::int32_t main_id, std::int32_t sub_id) {
  auto place = pack.sub_level(sub_id);
  if (!place || place->main->level_id != main_id) return std::nullopt;
  return place;
}

std::string no_sub_level(std::int32_t main_id, std::int32_t sub_id) {
  return "main level " + std::to_string(main_id) + " has no sub level " + std::to_string(sub_id);
}

}  // namespace

GameRules::GameRules(const ContentPack& pack, PublicLinks links, Store& store, const Clock& clock, RandomSource& random,
                     RuleSettings settings)
    : pack_(pack), links_(std::move(links)), store_(store), clock_(clock), random_(random), settings_(settings) {
  main_levels_.success = 1;
  main_levels_.message = "main levels";
  for (const ContentMainLevel& m : pack_.main_levels()) {
    main_levels_.level.push_back(
        MainLevelEntity{m.level_id, m.level_name, m.level_price, m.color_code, m.country, links_.picture(m.image)});
  }
}

WrapperUser GameRules::login(const LoginRequest& request) {
  const std::int64_t now = clock_.now();
  WrapperUser out;
  store_.write([&](StoreTx& tx) {
    auto account = tx.find_device(request.device_id);
    out.message = account ? "logged in" : "account created";
    if (!account) {
      account = tx.create_user(request.device_id, request.signup_time, settings_.starting_coins, now);
      tx.save_vip(account->user_id, VipState{now, random_.draw(1, vip_prize_count)});
    }
    out.user = user_entity(*account);
  });
  out.sucess = 2;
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
  for (std::size_t i = 0; i < main->sub_levels.size(); ++i) {
    const ContentSubLevel& s = main->sub_levels[i];
    out.level.push_back(SubLevelEntity{s.sub_level_id, main->level_id, s.level_name,
                                       static_cast<std::int32_t>(s.questions.size()), s.level_price, s.country,
                                       s.color_code, links_.picture(s.image), is_open(*main, i, completed) ? 0 : 1});
  }
  out.success = 1;
  out.message = "sub levels";
  return out;
}

QuestionSet GameRules::questions(const QuestionRequest& request) {
  QuestionSet out;
  const auto place = place_in(pack_, request.main_level_id, request.sub_level_id);
  if (!place) {
    out.message = no_sub_level(request.main_level_id, request.sub_level_id);
    return out;
  }
  bool open = false;
  store_.write([&](StoreTx& tx) {
    open = is_open(*place->main, place->index, completed_set(tx, request.user_id));
    if (open) tx.start_play(request.user_id, request.sub_level_id, clock_.now());
  });
  if (!open) {
    out.message = "sub level " + std::to_string(request.sub_level_id) + " is locked";
    return out;
  }
  for (const ContentQuestion& q : place->sub().questions) out.questionDetail.push_back(question_entity(q));
  out.success = 1;
  out.message = "questions";
  return out;
}

QuestionEntity GameRules::question_entity(const ContentQuestion& q) const {
  return QuestionEntity{q.que_id,     q.picture.empty() ? q.text : links_.picture(q.picture),
                        q.options[0], q.options[1],
                        q.options[2], q.options[3],
                        q.correct_ans, q.que_time};
}

LevelCompleteWrapper GameRules::level_complete(const LevelCompleteRequest& request) {
  LevelCompleteWrapper out;
  const auto place = place_in(pack_, request.main_level_id, request.sub_level_id);
  store_.write([&](StoreTx& tx) {
    Account account = require_user(tx, request.user_id);
    out.user_coin = as_int32(account.coins);
    if (!place) {
      out.message = no_sub_level(request.main_level_id, request.sub_level_id);
      return;
    }
    const std::int64_t now = clock_.now();
    switch (tx.finish_play(request.user_id, request.sub_level_id, now)) {
      case PlayEnd::NoPlay:
        out.message = "no question set of sub level " + std::to_string(request.sub_level_id) + " was handed out";
        return;
      case PlayEnd::PaidBefore:
        // A client repeats a completion whose answer it lost; it gets its success again.
        out.Success = 1;
        out.message = "level complete: this play was paid before";
        return;
      case PlayEnd::PaidNow:
        break;
    }
    tx.mark_completed(request.user_id, request.sub_level_id, now);
    account.coins = add_coins(account.coins, settings_.level_award);
    tx.set_coins(request.user_id, account.coins);
    out.Success = 1;
    out.user_coin = as_int32(account.coins);
    out.message = "level complete: " + std::to_string(settings_.level_award) + " coins";
  });
  return out;
}

UpdateCoinWrapper GameRules::coin_update(const CoinUpdateRequest& request) {
  UpdateCoinWrapper out;
  store_.write([&](StoreTx& tx) {
    Account account = require_user(tx, request.user_id);
    out.user_coin = as_int32(account.coins);
    if (request.coin <= 0) {
      out.message = "coin must be positive";
      return;
    }
    if (request.type == UpdateCategory::MINUS) {
      if (account.coins < request.coin) {
        out.message = "not enough coins";
        return;
      }
      account.coins -= request.coin;
    } else if (request.type == UpdateCategory::PLUS) {
      if (!tx.claim_prize(request.user_id, request.coin, clock_.now())) {
        out.message = "no unclaimed prize of " + std::to_string(request.coin) + " coins";
        return;
      }
      account.coins = add_coins(account.coins, request.coin);
    } else {
      out.message = "type must be 1 (PLUS) or 2 (MINUS)";
      return;
    }
    tx.set_coins(request.user_id, account.coins);
    out.sucess = 1;
    out.user_coin = as_int32(account.coins);
    out.message = "coins updated";
  });
  return out;
}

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
    if (state.checked_in) {
      out.error = true;
      out.message = "already checked in today";
      return;
    }
    state.checked_in = true;
    tx.save_daily(request.user_id, state);
    if (prize.kind == WinItems::COIN) tx.add_prize(request.user_id, PrizeSource::Daily, prize.amount, now);
    out.message = "checked in";
  });
  return out;
}

DailyTimerWrapper GameRules::daily_timer(const DailyTimerRequest& request) {
  DailyTimerWrapper out;
  store_.write([&](StoreTx& tx) {
    require_user(tx, request.user_id);
    const std::int64_t now = clock_.now();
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
    out.user_coin = as_int32(account.coins);
    const std::int64_t now = clock_.now();
    const VipState state = vip(tx, request.user_id, now);
    out.reward_count = state.reward_count;
    if (state.available_at > now) {
      out.error = true;
      out.diff = as_int32(state.available_at - now);
      out.diff1 = settings_.time_zone.format(state.available_at);
      out.message = "VIP spin not available yet";
      return;
    }
    const std::int32_t coins = vip_prize_coins(state.reward_count);
    tx.add_prize(request.user_id, PrizeSource::Vip, coins, now);
    const VipState next{now + settings_.vip_cooldown_s, random_.draw(1, vip_prize_count)};
    tx.save_vip(request.user_id, next);
    out.diff = as_int32(next.available_at - now);
    out.diff1 = settings_.time_zone.format(next.available_at);
    out.message = "VIP prize of " + std::to_string(coins) + " coins ready to collect";
  });
  return out;
}

}  // namespace bv::server
