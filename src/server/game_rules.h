#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "server/account_limiter.h"
#include "server/content_pack.h"
#include "server/public_links.h"
#include "server/question_holds.h"
#include "server/random_source.h"
#include "server/service_clock.h"
#include "server/store.h"
#include "server/time_zone.h"
#include "service/protocol/records.h"
#include "service/protocol/requests.h"

namespace bv::server {

struct RuleSettings {
  std::int32_t starting_coins = 100;
  std::int32_t level_award = 100;
  TimeZone time_zone = TimeZone::parse("UTC");
  std::int64_t vip_cooldown_s = 14400;
  std::int32_t min_seconds_per_question = 1;
  std::int32_t completion_burst = 12;  // 0: no limit
  std::int64_t completion_interval_s = 5;
  std::int32_t quarantine_reports = 3;  // 0: reports never withhold a question
  std::int64_t quarantine_check_s = 2;
};

// The login answer, unless the account it would create is refused: then `retry_after` says
// in how many seconds the peer may make one.
struct LoginAnswer {
  protocol::WrapperUser wire;
  std::int64_t retry_after = 0;
};

using MainLevelList = protocol::Wrapper<protocol::MainLevelEntity>;
using SubLevelList = protocol::Wrapper<protocol::SubLevelEntity>;
using QuestionSet = protocol::QuestionWrapper<protocol::QuestionEntity>;

// A question set and the withheld questions it is made with (QuestionHolds): sets of one sub
// level and generation are the same but for their play id, so the questions are put in only
// by add_questions, when the caller has no such set kept.
struct ServedQuestions {
  QuestionSet set;
  QuestionHolds::View holds;
  const ContentSubLevel* sub = nullptr;
};

// What the service decides, one operation per endpoint. The caller has checked that the
// request's user_id is the logged-in user. Each operation that changes state does so in
// one store transaction; a refusal changes nothing and answers the endpoint's status 0
// (or "error" true) with a message.
class GameRules {
 public:
  GameRules(const ContentPack& pack, PublicLinks links, Store& store, const Clock& clock, RandomSource& random,
            AccountLimiter& accounts, RuleSettings settings);

  // Creates the account on a device's first login, as far as the peer address may make new
  // ones; later logins answer the same account.
  LoginAnswer login(const protocol::LoginRequest& request, std::string_view peer);
  const MainLevelList& main_levels() const { return main_levels_; }
  SubLevelList sub_levels(const protocol::SubLevelRequest& request);
  // Starts a play of the sub level when it is open.
  ServedQuestions questions(const protocol::QuestionRequest& request);
  // The questions of an accepted set, leaving out the withheld ones, in `language` where the
  // pack has them and in English otherwise.
  void add_questions(ServedQuestions& served, std::string_view language) const;
  // Pays a play once, when it lasted long enough and the account is within its completions;
  // repeating the completion of a paid play answers as the first time and changes nothing.
  // The answers sent with it count into the questions' measured difficulty with the payment.
  protocol::LevelCompleteWrapper level_complete(const protocol::LevelCompleteRequest& request);
  // MINUS: a purchase (once per purchase id); PLUS: the claim of an owed coin prize.
  protocol::UpdateCoinWrapper coin_update(const protocol::CoinUpdateRequest& request);
  // Pays an owed prize once; a repeat answers as the first claim.
  protocol::ClaimPrizeWrapper claim_prize(const protocol::ClaimPrizeRequest& request);
  protocol::OwedPrizesWrapper owed_prizes(const protocol::OwedPrizesRequest& request);
  protocol::DailyCheckInWrapper daily_check_in(const protocol::DailyCheckInRequest& request);
  protocol::CheckDailyRewardWrapper check_daily_reward(const protocol::CheckDailyRewardRequest& request);
  protocol::DailyTimerWrapper daily_timer(const protocol::DailyTimerRequest& request);
  protocol::UpdateDailyTimerWrapper update_daily_timer(const protocol::UpdateDailyTimerRequest& request);
  // An account's report of a question counts once (per version of the question); the report
  // that makes quarantine_reports accounts withholds the question.
  protocol::ReportQuestionWrapper report_question(const protocol::ReportQuestionRequest& request);

 private:
  DailyState today(StoreTx& tx, std::int32_t user_id, std::int64_t now);
  // The day a check-in takes: today, or yesterday when its prize was shown and not taken and
  // today's has not been asked for yet.
  DailyState check_in_day(StoreTx& tx, std::int32_t user_id, std::int64_t now);
  VipState vip(StoreTx& tx, std::int32_t user_id, std::int64_t now);
  protocol::QuestionEntity question_entity(const ContentQuestion& english, std::string_view language) const;
  // The sub level's questions that are served now, in play order.
  std::vector<const ContentQuestion*> served(const ContentSubLevel& sub, const QuestionHolds::View& view) const;
  std::size_t served_count(const ContentSubLevel& sub, const QuestionHolds::View& view) const;
  // The answers of the batch that belong to the sub level, once per question, by question id.
  std::vector<AnswerCount> answer_counts(const ContentSubLevel& sub, const protocol::AnswerBatch& batch) const;

  struct Refusal {
    std::string message;
    std::int64_t retry_after = 0;
  };
  // Why a play may not be paid now: too short, or too many completions of late. When it may,
  // the account's pace moves on for it.
  std::optional<Refusal> completion_bounds(Account& account, const Play& play, std::size_t questions,
                                           std::int64_t now) const;
  void purchase(StoreTx& tx, Account& account, const protocol::CoinUpdateRequest& request,
                protocol::UpdateCoinWrapper& out);
  void claim_coins(StoreTx& tx, Account& account, std::int32_t coins, protocol::UpdateCoinWrapper& out);
  // Marks the award claimed, pays its coins and enters it in the ledger.
  void pay_award(StoreTx& tx, Account& account, const Award& award, std::int64_t now);

  const ContentPack& pack_;
  PublicLinks links_;
  Store& store_;
  const Clock& clock_;
  RandomSource& random_;
  AccountLimiter& accounts_;
  RuleSettings settings_;
  MainLevelList main_levels_;
  QuestionHolds holds_;
};

}  // namespace bv::server
