/*
 * Tests how request forms are read, first by calling the parser and the integer reader directly,
 * then by posting to a running service. Parsing splits and unescapes the body into fields, and
 * each value is then read as the type its endpoint needs. The service tests expect a fault at
 * either step to become a JSON answer with the endpoint's own status key, and afterwards check
 * that no account changed.
 */
#include <gtest/gtest.h>

#include "server/form_reader.h"
#include "server/service_harness.h"

namespace bv::test {
namespace {

using protocol::Endpoint;

TEST(FormReader, ParsesUrlEncodedBodies) {
  struct Case {
    const char* body;
    protocol::FormFields fields;
  };
  // A plus sign is a space, and hex digits may be in either case. A name without "=" gets an empty
  // value, and empty pairs from "&&" or a trailing "&" are skipped without an error.
  const std::vector<Case> cases = {
      {"", {}},
      {"a=1&b=two", {{"a", "1"}, {"b", "two"}}},
      {"t=3%2F10%2F2026+9%3A22%3A05+AM", {{"t", "3/10/2026 9:22:05 AM"}}},
      {"flag&x=", {{"flag", ""}, {"x", ""}}},
      {"a=1&&b=2&", {{"a", "1"}, {"b", "2"}}},
      {"k%C3%A9y=%e2%82%ac", {{"k\xC3\xA9y", "\xE2\x82\xAC"}}},
  };
  for (const Case& c : cases) {
    protocol::FormFields out;
    // parse_form returns nothing on success and a fault otherwise, with the fields in out.
    EXPECT_EQ(server::parse_form(c.body, out), std::nullopt) << c.body;
    EXPECT_EQ(out, c.fields) << c.body;
  }
  // Escapes cut off after no digit or one, with letters that are not hex, and in a name as well as
  // in a value.
  for (const char* broken : {"a=%", "a=%4", "a=%zz", "%g1=1"}) {
    protocol::FormFields out;
    EXPECT_NE(server::parse_form(broken, out), std::nullopt) << broken;
  }
}

// Plain decimal as the client writes it: one text per number, so "00100" is not 100.
TEST(FormReader, IntegersAreStrictDecimal) {
  // Includes both ends of the 32-bit range; comparing the number written back with its text shows
  // that nothing was clamped or wrapped.
  for (const char* good : {"0", "42", "-7", "100", "2147483647", "-2147483648"}) {
    std::int32_t v = 0;
    EXPECT_TRUE(server::read_form_value(good, v)) << good;
    EXPECT_EQ(std::to_string(v), good);
  }
  // 2147483648 is one past the 32-bit maximum and must be refused, not wrapped to a negative
  // number. "-0" and leading zeros fall to the rule of one text per number, and surrounding spaces
  // are not trimmed.
  for (const char* bad : {"", " 1", "1 ", "+1", "1.5", "0x10", "abc", "2147483648", "1e3", "--1", "00100", "01",
                          "00", "-0", "-01", "-", "0-1"}) {
    std::int32_t v = 0;
    EXPECT_FALSE(server::read_form_value(bad, v)) << bad;
  }
  // 2147483648, refused just above, is accepted here because the range follows the type of the
  // variable passed in.
  for (const char* good : {"0", "9223372036854775807", "-9223372036854775808", "2147483648"}) {
    std::int64_t v = 0;
    EXPECT_TRUE(server::read_form_value(good, v)) << good;
    EXPECT_EQ(std::to_string(v), good);
  }
  // One past the 64-bit maximum, then the same spelling rules as for 32 bits.
  for (const char* bad : {"9223372036854775808", "007", "-0", "1e3", ""}) {
    std::int64_t v = 0;
    EXPECT_FALSE(server::read_form_value(bad, v)) << bad;
  }
}

// A missing or malformed field answers 400 with the endpoint's status key at 0 and a
// message naming the fault, and changes nothing.
TEST(MalformedRequests, AreRefusedWith400) {
  TempDir dir;
  ServiceHarness harness(dir.path());
  harness.start();
  Player player(*harness.service);
  player.login("dev-F");
  const std::string me = std::to_string(player.user_id);
  // type comes last and has a default, so only a case about the media type needs to give it.
  struct Case {
    std::string path;
    std::string body;
    std::string status_key;
    std::string in_message;
    std::string type = "application/x-www-form-urlencoded";
  };
  // The status keys differ by endpoint in spelling and case, "sucess", "success", "Success" or
  // "error", and must match the answers exactly. Each body is meant to have one fault, and
  // in_message is the part of the answer that names it. A field given twice is refused even when
  // both values agree, and an optional field such as purchase_id or play_id is still checked when
  // it is present.
  const std::vector<Case> cases = {
      {"login", "signup_time=x", "sucess", "device_id"},
      {"login", "device_id=&signup_time=x", "sucess", "device_id"},
      {"login", "device_id=d", "sucess", "signup_time"},
      {"sub_levels", "user_id=" + me, "success", "main_level_id"},
      {"sub_levels", "user_id=abc&main_level_id=1", "success", "user_id"},
      {"sub_levels", "user_id=" + me + "&main_level_id=1.5", "success", "main_level_id"},
      {"sub_levels", "user_id=" + me + "&user_id=" + me + "&main_level_id=1", "success", "more than once"},
      {"questions", "device_id=d&user_type=2&user_id=" + me + "&current_time=t&main_level_id=1", "success",
       "sub_level_id"},
      {"level_complete", "user_id=" + me + "&sub_level_id=101&main_level_id=1&earn_coin=lots&earn_type=coin",
       "Success", "earn_coin"},
      {"coin_update", "user_id=" + me + "&coin=10", "sucess", "type"},
      {"coin_update", "user_id=" + me + "&coin=10&type=3", "sucess", "type"},
      {"coin_update", "user_id=" + me + "&coin=99999999999&type=2", "sucess", "coin"},
      {"coin_update", "user_id=" + me + "&coin=00100&type=2", "sucess", "coin"},
      {"coin_update", "user_id=" + me + "&coin=100&type=02", "sucess", "type"},
      {"coin_update", "user_id=" + me + "&coin=10&type=2&purchase_id=a%20b", "sucess", "purchase_id"},
      {"coin_update", "user_id=" + me + "&coin=10&type=2&item=1&item=2", "sucess", "more than once"},
      {"level_complete", "user_id=" + me + "&sub_level_id=101&main_level_id=1&earn_coin=100&earn_type=coin&play_id=x",
       "Success", "play_id"},
      {"claim_prize", "user_id=" + me, "success", "award_id"},
      {"claim_prize", "user_id=" + me + "&award_id=-", "success", "award_id"},
      {"daily_check_in", "user_id=" + me + "&award_claims=yes", "error", "award_claims"},
      {"owed_prizes", "", "success", "user_id"},
      {"coin_update", "user_id=" + me + "&coin=%zz&type=2", "sucess", "escape"},
      {"daily_check_in", "", "error", "user_id"},
      {"check_daily_reward", "user_id=", "success", "user_id"},
      {"daily_timer", "user_id=" + me + "x", "error", "user_id"},
      {"update_daily_timer", "{\"user_id\": " + me + "}", "error", "x-www-form-urlencoded", "application/json"},
  };
  for (const Case& c : cases) {
    const Answer a = player.post_raw("/api/" + c.path, c.body, c.type);
    EXPECT_EQ(a.status, 400) << c.path << " " << c.body;
    // Under the key "error" a refusal is true; under the other keys it is 0.
    const nlohmann::json refused = c.status_key == "error" ? nlohmann::json(true) : nlohmann::json(0);
    // The default is JSON null, which equals neither, so an answer without its status key fails
    // here.
    EXPECT_EQ(a.body.value(c.status_key, nlohmann::json()), refused) << a.body.dump();
    EXPECT_NE(a.body.value("message", "").find(c.in_message), std::string::npos) << a.body.dump();
  }
  EXPECT_EQ(player.balance(), 100);
  // 1 means the daily spin is still due, so the refused check-ins did not count. A diff of 0 below
  // says the same for the VIP spin.
  EXPECT_EQ(player.call(Endpoint::CheckDailyReward).body.at("success"), 1) << "no check-in happened";
  EXPECT_EQ(player.call(Endpoint::DailyTimer).body.at("diff"), 0) << "no VIP spin happened";
}

TEST(MalformedRequests, OversizedBodiesAndUnknownPathsGetJsonAnswers) {
  TempDir dir;
  ServiceHarness harness(dir.path());
  // The body sent below is 2024 bytes, well past this limit, while the field itself is otherwise
  // well formed.
  harness.settings.max_body_bytes = 1024;
  harness.start();
  Player player(*harness.service);
  const Answer big = player.post_raw("/api/login", "device_id=" + std::string(2000, 'a') + "&signup_time=x");
  EXPECT_EQ(big.status, 413);
  EXPECT_EQ(big.body.at("sucess"), 0);
  const Answer unknown = player.post_raw("/api/nowhere", "");
  EXPECT_EQ(unknown.status, 404);
  EXPECT_TRUE(unknown.body.contains("message"));
  auto get = player.http().Get("/api/login");
  // The client returns an empty result when no answer arrives, so this has to hold before the
  // status is read.
  ASSERT_TRUE(get);
  // The path exists but takes only POST, so the answer is 405 and not 404.
  EXPECT_EQ(get->status, 405);
}

// Text fields reach the storage only as bound parameters: SQL in them is just text.
TEST(MalformedRequests, SqlInTextFieldsIsOnlyText) {
  TempDir dir;
  ServiceHarness harness(dir.path());
  harness.start();
  // A second account, so that a statement reaching beyond its own row would show in someone else's
  // data.
  Player bystander(*harness.service);
  bystander.login("dev-bystander");
  // The quotes and the bracket would end a text literal if this were pasted into a statement, and
  // the rest would then run as SQL.
  const std::string sql = "x'); DROP TABLE users; --\" OR 1=1";
  Player attacker(*harness.service);
  const Answer first = attacker.post(Endpoint::Login, {{"device_id", sql}, {"signup_time", sql}});
  ASSERT_EQ(first.status, 200);
  EXPECT_EQ(first.body["user"]["device_id"], sql);
  const std::int32_t id = first.body["user"]["user_id"];
  // Finding the same id shows that the text was stored and is compared byte for byte.
  EXPECT_EQ(attacker.login(sql), id) << "the same account, found by its odd device id";
  const Answer questions = attacker.post(Endpoint::Question, {{"device_id", sql}, {"user_type", "2"},
                                                              {"user_id", std::to_string(attacker.user_id)},
                                                              {"current_time", sql}, {"main_level_id", "1"},
                                                              {"sub_level_id", "101"}});
  // Only the status matters here and for the completion below: the odd text must not make either
  // request fail.
  EXPECT_EQ(questions.status, 200);
  const Answer complete = attacker.post(Endpoint::LevelComplete, {{"user_id", std::to_string(attacker.user_id)},
                                                                  {"sub_level_id", "101"}, {"main_level_id", "1"},
                                                                  {"earn_coin", "100"}, {"earn_type", sql}});
  EXPECT_EQ(complete.status, 200);
  // Reading the balance needs the users table, so this also shows that it was not dropped.
  EXPECT_EQ(bystander.balance(), 100) << "other accounts are untouched";
}

}  // namespace
}  // namespace bv::test
