/*
 * Exercises logins, session cookies and the refusal of requests for someone else's account against
 * a service started afresh for each fixture test. A player logs in with a device id, keeps the
 * cookie from the answer, and later requests act for the account behind that cookie. The login has
 * to come first, since it makes the account and supplies the user id that later forms carry. The
 * cookie parser is tested apart, on plain strings and without a service.
 */
#include <gtest/gtest.h>

#include "server/service_harness.h"
#include "server/session_table.h"
#include "service/protocol/codec.h"
#include "service/protocol/records.h"

namespace bv::test {
namespace {

using protocol::Endpoint;

class LoginSession : public ::testing::Test {
 protected:
  void SetUp() override { harness.start(); }
  TempDir dir;
  // Declared after dir because it is built from dir's path; members are destroyed in reverse, so
  // the harness goes before its folder.
  ServiceHarness harness{dir.path()};
};

TEST_F(LoginSession, FirstLoginCreatesTheAccountAndSetsAnHttpOnlySession) {
  Player player(*harness.service);
  const Answer a = player.post(Endpoint::Login, {{"device_id", "dev-A"}, {"signup_time", "3/10/2026 12:00:00 PM"}});
  ASSERT_EQ(a.status, 200);
  const auto user = protocol::decode<protocol::WrapperUser>(a.body.dump());
  ASSERT_TRUE(user && user->user);
  EXPECT_EQ(user->sucess, 2);
  EXPECT_EQ(user->user->user_coin, 100);
  EXPECT_EQ(user->user->device_id, "dev-A");
  EXPECT_EQ(user->user->signup_time, "3/10/2026 12:00:00 PM");
  // Looked up in the raw JSON because this exact spelling of the key is part of the answer.
  EXPECT_TRUE(a.body.at("user").contains("user_moblieno"));
  // At least 128 random bits in the token, and the cookie is not readable by scripts.
  const std::string prefix = "bv_session=";
  ASSERT_TRUE(a.set_cookie.starts_with(prefix)) << a.set_cookie;
  // The distance from the end of the prefix to the first ';' is the token's length: 32 characters
  // carry 128 bits when each holds 4.
  EXPECT_GE(a.set_cookie.find(';') - prefix.size(), 32u);
  EXPECT_NE(a.set_cookie.find("HttpOnly"), std::string::npos);
}

TEST_F(LoginSession, LaterLoginOfTheDeviceAnswersTheSameAccountWithAFreshSession) {
  Player first(*harness.service);
  Player second(*harness.service);
  const std::int32_t id = first.login("dev-A");
  // Type 2 spends: the 30 coins leave 100 - 30 = 70, which the second session must see if it
  // shares the account.
  ASSERT_EQ(first.coins(30, 2).body.at("sucess"), 1);
  EXPECT_EQ(second.login("dev-A"), id);
  EXPECT_NE(second.cookie, first.cookie);
  EXPECT_EQ(second.balance(), 70);
  Player other(*harness.service);
  EXPECT_NE(other.login("dev-B"), id);
  EXPECT_EQ(other.balance(), 100);
}

// A request naming a user needs that user's session: none, a forged one or another
// user's is refused with 403, in the endpoint's own status key, and changes nothing.
TEST_F(LoginSession, RequestsForAnotherUserAreRefusedAndChangeNothing) {
  Player victim(*harness.service);
  Player thief(*harness.service);
  victim.login("victim");
  thief.login("thief");
  const std::string victim_id = std::to_string(victim.user_id);
  // One request that would act on the victim's account, with the key its endpoint reports the
  // outcome under; the endpoints differ in that key's spelling.
  struct Case {
    Endpoint endpoint;
    std::vector<std::pair<std::string, std::string>> form;
    std::string status_key;
  };
  const std::vector<Case> cases = {
      {Endpoint::SubLevel, {{"user_id", victim_id}, {"main_level_id", "1"}}, "success"},
      {Endpoint::Question,
       {{"device_id", "victim"}, {"user_type", "2"}, {"user_id", victim_id}, {"current_time", "t"},
        {"main_level_id", "1"}, {"sub_level_id", "101"}},
       "success"},
      {Endpoint::LevelComplete,
       {{"user_id", victim_id}, {"sub_level_id", "101"}, {"main_level_id", "1"}, {"earn_coin", "100"},
        {"earn_type", "coin"}},
       "Success"},
      {Endpoint::CoinUpdate, {{"user_id", victim_id}, {"coin", "100"}, {"type", "2"}}, "sucess"},
      {Endpoint::DailyCheckIn, user_form(victim.user_id), "error"},
      {Endpoint::CheckDailyReward, user_form(victim.user_id), "success"},
      {Endpoint::DailyTimer, user_form(victim.user_id), "error"},
      {Endpoint::UpdateDailyTimer, user_form(victim.user_id), "error"},
  };
  Player anonymous(*harness.service);
  Player forger(*harness.service);
  forger.cookie = "bv_session=00000000000000000000000000000000";
  // The thief has a valid session of another account, the anonymous player sends no cookie, and
  // the forger sends one that no login handed out.
  for (Player* caller : {&thief, &anonymous, &forger}) {
    for (const Case& c : cases) {
      const Answer a = caller->post(c.endpoint, c.form);
      EXPECT_EQ(a.status, 403) << c.status_key << " " << a.body.dump();
      // Under "error" a refusal reads true, while the success-like keys read 0.
      const nlohmann::json refused = c.status_key == "error" ? nlohmann::json(true) : nlohmann::json(0);
      EXPECT_EQ(a.body.at(c.status_key), refused) << a.body.dump();
      EXPECT_TRUE(a.body.at("message").is_string());
    }
  }
  EXPECT_EQ(victim.balance(), 100);
  // A completion pays only after its questions were fetched, so Success 0 shows that the refused
  // Question request opened no play for the victim.
  EXPECT_EQ(victim.complete(1, 101).body.at("Success"), 0);  // no play was started for them
  EXPECT_EQ(victim.call(Endpoint::CheckDailyReward).body.at("success"), 1);  // check-in still due
}

// The result holds the tokens in header order: names must match whole, blanks around name and
// value are dropped, and a repeated cookie yields both values.
TEST(SessionCookie, FoundAmongOtherCookies) {
  struct Case {
    const char* header;
    std::vector<std::string> tokens;
  };
  for (const Case& c : {Case{"", {}}, Case{"bv_session=ab12", {"ab12"}}, Case{"a=1; bv_session=ab12; b=2", {"ab12"}},
                        Case{"bv_session=one;bv_session=two", {"one", "two"}}, Case{"xbv_session=1; bv_sessionx=2", {}},
                        Case{"  bv_session = ab12  ", {"ab12"}}}) {
    EXPECT_EQ(server::session_cookies(c.header), c.tokens) << c.header;
  }
}

TEST_F(LoginSession, MainLevelListNeedsNoSession) {
  Player anonymous(*harness.service);
  const Answer a = anonymous.post(Endpoint::MainLevel, {});
  ASSERT_EQ(a.status, 200);
  const auto list = protocol::decode<protocol::Wrapper<protocol::MainLevelEntity>>(a.body.dump());
  ASSERT_TRUE(list);
  EXPECT_EQ(list->success, 1);
  ASSERT_EQ(list->level.size(), 2u);
  EXPECT_EQ(list->level[0].level_id, 1);
  EXPECT_EQ(list->level[1].level_id, 9);
  // Pictures come as full addresses on the running service, so the expected value is built from
  // its base URL.
  EXPECT_EQ(list->level[1].image, harness.service->base_url() + "pictures/tiles/beasts.png");
}

}  // namespace
}  // namespace bv::test
