#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace bv::protocol {

// The player's account as the login answer carries it.
struct UserEntity {
  std::int32_t user_id = 0;
  std::string username;
  std::string email;
  std::string device_id;
  std::string login_type;
  std::string user_country;
  std::string user_image;
  std::int32_t user_coin = 0;
  std::int32_t user_rs = 0;
  std::string signup_time;
  std::string user_refercode;
  std::string user_moblieno;
  std::string user_city;

  template <class Self, class Visit>
  static void each_field(Self& self, Visit&& visit) {
    visit("user_id", self.user_id);
    visit("username", self.username);
    visit("email", self.email);
    visit("device_id", self.device_id);
    visit("login_type", self.login_type);
    visit("user_country", self.user_country);
    visit("user_image", self.user_image);
    visit("user_coin", self.user_coin);
    visit("user_rs", self.user_rs);
    visit("signup_time", self.signup_time);
    visit("user_refercode", self.user_refercode);
    visit("user_moblieno", self.user_moblieno);
    visit("user_city", self.user_city);
  }
};

// Login answer; "sucess" 2 means logged in. "user" missing or null leaves user empty. A login
// refused for creating too many accounts from one address (HTTP 429) says after how many
// seconds to try again in "retry_after" (0 otherwise).
struct WrapperUser {
  std::int32_t sucess = 0;
  std::string message;
  std::optional<UserEntity> user;
  std::int32_t retry_after = 0;

  template <class Self, class Visit>
  static void each_field(Self& self, Visit&& visit) {
    visit("sucess", self.sucess);
    visit("message", self.message);
    visit("user", self.user);
    visit("retry_after", self.retry_after);
  }
};

}  // namespace bv::protocol
