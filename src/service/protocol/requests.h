#pragma once

#include <cstdint>
#include <string>

#include "service/protocol/endpoints.h"
#include "service/protocol/form_fields.h"
#include "service/protocol/update_category.h"

namespace bv::protocol {

// One record per endpoint. each_field lists the form fields in the order they are sent;
// the service reads its forms through the same lists.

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

  template <class Self, class Visit>
  static void each_field(Self& self, Visit&& visit) {
    visit("user_id", self.user_id);
    visit("sub_level_id", self.sub_level_id);
    visit("main_level_id", self.main_level_id);
    visit("earn_coin", self.earn_coin);
    visit("earn_type", self.earn_type);
  }
  FormFields fields() const { return form_fields(*this); }
};

struct CoinUpdateRequest {
  static constexpr Endpoint endpoint = Endpoint::CoinUpdate;
  std::int32_t user_id = 0;
  std::int32_t coin = 0;
  UpdateCategory type = UpdateCategory::NONE;

  template <class Self, class Visit>
  static void each_field(Self& self, Visit&& visit) {
    visit("user_id", self.user_id);
    visit("coin", self.coin);
    visit("type", self.type);
  }
  FormFields fields() const { return form_fields(*this); }
};

// The four daily-reward requests carry only the user.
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

using DailyCheckInRequest = UserOnlyRequest<Endpoint::DailyCheckIn>;
using CheckDailyRewardRequest = UserOnlyRequest<Endpoint::CheckDailyReward>;
using DailyTimerRequest = UserOnlyRequest<Endpoint::DailyTimer>;
using UpdateDailyTimerRequest = UserOnlyRequest<Endpoint::UpdateDailyTimer>;

}  // namespace bv::protocol
