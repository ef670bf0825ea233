/*
 * Checks the JSON that encode() and refusal() write: how keys are spelled, what is left out, and
 * that decode() reads an encoded record back.
 */
#include <gtest/gtest.h>

#include "service/protocol/codec.h"
#include "service/protocol/records.h"
#include "service/protocol/refusal.h"

namespace bv::protocol {
namespace {

TEST(ProtocolEncode, WritesEveryWireKeyAndDecodesBack) {
  WrapperUser login;
  login.sucess = 2;
  login.user.emplace();
  login.user->user_id = 42;
  login.user->user_coin = 100;
  login.user->user_moblieno = "n/a";
  const nlohmann::json wire = encode(login);
  EXPECT_EQ(wire.at("sucess"), 2);
  EXPECT_EQ(wire.at("user").at("user_moblieno"), "n/a");
  // The test sets three of the user's fields but expects 13 keys, so unset ones are written too; a
  // new wire field changes this count.
  EXPECT_EQ(wire.at("user").size(), 13u);

  const auto back = decode<WrapperUser>(wire.dump());
  // ASSERT ends the test here, before an empty value is dereferenced below.
  ASSERT_TRUE(back && back->user);
  EXPECT_EQ(back->user->user_id, 42);
  EXPECT_EQ(back->user->user_moblieno, "n/a");
}

TEST(ProtocolEncode, LeavesOutAbsentNestedObjects) {
  EXPECT_FALSE(encode(WrapperUser{}).contains("user"));
  EXPECT_EQ(encode(SubLevelEntity{}).at("_lock"), 0);
  EXPECT_EQ(encode(LevelCompleteWrapper{}).count("Success"), 1u);
}

TEST(ProtocolEncode, RefusalUsesEachEndpointsStatusKey) {
  // Whole objects are compared, so an extra key fails as well. DailyTimer signals refusal with
  // true, the other three with 0.
  EXPECT_EQ(refusal(Endpoint::Login, "m"), (nlohmann::json{{"sucess", 0}, {"message", "m"}}));
  EXPECT_EQ(refusal(Endpoint::LevelComplete, "m"), (nlohmann::json{{"Success", 0}, {"message", "m"}}));
  EXPECT_EQ(refusal(Endpoint::CheckDailyReward, "m"), (nlohmann::json{{"success", 0}, {"message", "m"}}));
  EXPECT_EQ(refusal(Endpoint::DailyTimer, "m"), (nlohmann::json{{"error", true}, {"message", "m"}}));
}

}  // namespace
}  // namespace bv::protocol
