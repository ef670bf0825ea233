#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "service/protocol/endpoints.h"
#include "service/protocol/form_fields.h"
#include "service/protocol/update_category.h"

namespace bv::protocol {

// One record per endpoint. each_field lists the form fields in the order they are sent;
// the service reads its forms through the same lists. Optional fields came after the first
// form of a request: a client leaves them out when empty, and a service that gets none of
// them does what it did before they existed.

struct LoginRequest {
  static constexpr Endpoint endpoint = Endpoint::Login;
  std::string device_id;
  std::string signup_time;  // local time text, free form

  template <class Self, class Visit>
  static void each_field(Self& self, Visit&& visit) {
    visit("device_id", self.device_id);
    visit("signup_time", self.signup_time);
  }
  FormFields fields() const { return form_fields(*this); }
};

struct MainLevelRequest {
  static constexpr Endpoint endpoint = Endpoint::MainLevel;

  template <class Self, class Visit>
  static void each_field(Self&, Visit&&) {}
  FormFields fields() const { return {}; }
};

struct SubLevelRequest {
  static constexpr Endpoint endpoint = Endpoint::SubLevel;
  std::int32_t user_id = 0;
  std::int32_t main_level_id = 0;

  template <class Self, class Visit>
  static void each_field(Self& self, Visit&& visit) {
    visit("user_id", self.user_id);
    visit("main_level_id", self.main_level_id);
  }
  FormFields fields() const { return form_fields(*this); }
};

struct QuestionRequest {
  static constexpr Endpoint endpoint = Endpoint::Question;
  std::string device_id;
  std::int32_t user_type = 2;
  std::int32_t user_id = 0;
  std::string current_time;  // local time text, free form
  std::int32_t main_level_id = 0;
  std::int32_t sub_level_id = 0;

  template <class Self, class Visit>
  static void each_field(Self& self, Visit&& visit) {
    visit("device_id", self.device_id);
    visit("user_type", self.user_type);
    visit("user_id", self.user_id);
    visit("current_time", self.current_time);
    visit("main_level_id", self.main_level_id);
    visit("sub_level_id", self.sub_level_id);
  }
  FormFields fields() const { return form_fields(*this); }
};

struct LevelCompleteRequest {
  static constexpr Endpoint endpoint = Endpoint::LevelComplete;
  std::int32_t user_id = 0;
  std::int32_t sub_level_id = 0;
  std::int32_t main_level_id = 0;
  std::int32_t earn_coin = 100;
  std::string earn_type = "coin";
  // The play completed: the "play_id" of its question set. It is the completion's key: every
  // copy of it answers as the first did.
  std::optional<std::int64_t> play_id{};
  // How each question of the play went, counted once with the completion that pays the play.
  std::optional<AnswerBatch> answers{};

  template <class Self, class Visit>
  static void each_field(Self& self, Visit&& visit) {
    visit("user_id", self.user_id);
    visit("sub_level_id", self.sub_level_id);
    visit("main_level_id", self.main_level_id);
    visit("earn_coin", self.earn_coin);
    visit("earn_type", self.earn_type);
    visit("play_id", self.play_id);
    visit("answers", self.answers);
  }
  FormFields fields() const { return form_fields(*this); }
};

struct CoinUpdateRequest {
  static constexpr Endpoint endpoint = Endpoint::CoinUpdate;
  std::int32_t user_id = 0;
  std::int32_t coin = 0;
  UpdateCategory type = UpdateCategory::NONE;
  // A MINUS only. The purchase's key, made by the game: every copy answers as the first did.
  std::optional<OperationKey> purchase_id{};
  // A MINUS only: the item bought (PurchaseItem), recorded with the coins it took.
  std::optional<std::int32_t> item{};

  template <class Self, class Visit>
  static void each_field(Self& self, Visit&& visit) {
    visit("user_id", self.user_id);
    visit("coin", self.coin);
    visit("type", self.type);
    visit("purchase_id", self.purchase_id);
    visit("item", self.item);
  }
  FormFields fields() const { return form_fields(*this); }
};

// The daily-reward requests but the check-in, and the owed prizes, carry only the user.
template <Endpoint E>
struct UserOnlyRequest {
  static constexpr Endpoint endpoint = E;
  std::int32_t user_id = 0;

  template <class Self, class Visit>
  static void each_field(Self& self, Visit&& visit) {
    visit("user_id", self.user_id);
  }
  FormFields fields() const { return form_fields(*this); }
};

struct DailyCheckInRequest {
  static constexpr Endpoint endpoint = Endpoint::DailyCheckIn;
  std::int32_t user_id = 0;
  // 1: the game claims the prize by its award id whatever its kind, so a pass, bombs or the
  // treasure stay owed until then too. Without it they are the game's to credit, as before.
  std::optional<std::int32_t> award_claims{};

  template <class Self, class Visit>
  static void each_field(Self& self, Visit&& visit) {
    visit("user_id", self.user_id);
    visit("award_claims", self.award_claims);
  }
  FormFields fields() const { return form_fields(*this); }
};

using CheckDailyRewardRequest = UserOnlyRequest<Endpoint::CheckDailyReward>;
using DailyTimerRequest = UserOnlyRequest<Endpoint::DailyTimer>;
using UpdateDailyTimerRequest = UserOnlyRequest<Endpoint::UpdateDailyTimer>;
using OwedPrizesRequest = UserOnlyRequest<Endpoint::OwedPrizes>;

// Claims a prize the service awarded, by the "award_id" of the answer that awarded it (or of
// the owed prizes). It is the claim's key: every copy answers as the first did.
struct ClaimPrizeRequest {
  static constexpr Endpoint endpoint = Endpoint::ClaimPrize;
  std::int32_t user_id = 0;
  std::int64_t award_id = 0;

  template <class Self, class Visit>
  static void each_field(Self& self, Visit&& visit) {
    visit("user_id", self.user_id);
    visit("award_id", self.award_id);
  }
  FormFields fields() const { return form_fields(*this); }
};

// Reports a question ("que_id" of a question set) as bad, for a reason. "report_id" is the
// report's key, made by the game: every copy answers as the first did. An account's reports of
// one question count once.
struct ReportQuestionRequest {
  static constexpr Endpoint endpoint = Endpoint::ReportQuestion;
  std::int32_t user_id = 0;
  std::int32_t que_id = 0;
  ReportReason reason = ReportReason::WRONG_ANSWER;
  OperationKey report_id;

  template <class Self, class Visit>
  static void each_field(Self& self, Visit&& visit) {
    visit("user_id", self.user_id);
    visit("que_id", self.que_id);
    visit("reason", self.reason);
    visit("report_id", self.report_id);
  }
  FormFields fields() const { return form_fields(*this); }
};

}  // namespace bv::protocol
