// Forms are checked whole before anything changes: their media type, UTF-8 in every field,
// and the limits of every text field on every endpoint.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include "server/form_reader.h"
#include "server/service_harness.h"
#include "server/utf8_text.h"

namespace bv::test {
namespace {

using protocol::Endpoint;

TEST(Utf8Text, AcceptsWellFormedTextOnly) {
  // One to four byte sequences, ending with U+10FFFF, the highest code point there is.
  for (const char* good : {"", "plain", "caf\xC3\xA9", "\xE2\x82\xAC", "\xF0\x9F\x99\x82", "\xF4\x8F\xBF\xBF"}) {
    EXPECT_TRUE(server::is_utf8(good)) << good;
  }
  // Covers sequences cut short, a stray continuation byte, overlong forms, a surrogate, a value
  // past U+10FFFF, and lead bytes that UTF-8 does not have.
  for (const char* bad : {"\xFF", "\xC3", "\xC3(", "\xC0\xAF", "\xE0\x80\xAF", "\xED\xA0\x80", "\xF4\x90\x80\x80",
                          "\x80", "a\xE2\x82", "\xF8\x88\x80\x80\x80"}) {
    EXPECT_FALSE(server::is_utf8(bad)) << bad;
  }
}

class FormChecks : public ::testing::Test {
 protected:
  // The order matters: the player needs a running service, and user_id is known only after the
  // login.
  void SetUp() override {
    harness.start();
    player.emplace(*harness.service);
    player->login("dev-checks");
    me = std::to_string(player->user_id);
  }
  // The arguments go into the body as they are, without escaping, so a test can pass broken
  // percent escapes. The rest of the form is valid, which leaves the argument as the only reason
  // for a refusal.
  std::string question_form(const std::string& device, const std::string& time) const {
    return "device_id=" + device + "&user_type=2&user_id=" + me + "&current_time=" + time +
           "&main_level_id=1&sub_level_id=101";
  }
  std::string complete_form(const std::string& earn_type) const {
    return "user_id=" + me + "&sub_level_id=101&main_level_id=1&earn_coin=100&earn_type=" + earn_type;
  }
  // Nothing the refused requests could have touched has changed.
  void expect_untouched() {
    EXPECT_EQ(player->balance(), 100);
    // A completion succeeds only for a play that a questions request opened, so 0 here proves that
    // none of the refused ones got that far.
    EXPECT_EQ(player->complete(1, 101).body.at("Success"), 0) << "no question set was handed out";
  }
  TempDir dir;
  ServiceHarness harness{dir.path()};
  std::optional<Player> player;
  std::string me;
};

// A field that is not UTF-8 gets 400, sets no cookie and changes nothing; before, the login
// made the account and then failed to encode its answer, for ever after.
TEST_F(FormChecks, FieldsThatAreNotUtf8AreRefusedBeforeAnythingChanges) {
  struct Case {
    std::string path;
    std::string body;
    std::string in_message;
  };
  const std::string good_login = "device_id=dev-new&signup_time=3%2F10%2F2026";
  // The bad bytes sit in needed fields, in added ones and in a field name, because the whole form
  // is checked and not just the fields an endpoint reads.
  const std::vector<Case> cases = {
      {"login", "device_id=dev-new&signup_time=10%3A00%A0AM", "signup_time"},  // a Latin-1 no-break space
      {"login", "device_id=dev-%FF&signup_time=x", "device_id"},
      {"login", good_login + "&extra=%C3%28", "extra"},
      {"login", good_login + "&%FF=1", "field name"},
      {"questions", question_form("d", "%ED%A0%80"), "current_time"},
      {"level_complete", complete_form("%C0%AF"), "earn_type"},
      {"main_levels", "x=%FF", "x"},
  };
  for (const Case& c : cases) {
    // post_raw sends the body as written, so the escapes above reach the service unchanged.
    const Answer a = player->post_raw("/api/" + c.path, c.body);
    EXPECT_EQ(a.status, 400) << c.path << " " << c.body;
    EXPECT_TRUE(a.set_cookie.empty()) << c.body;
    // An answer without a message yields an empty string here, which fails the check instead of
    // throwing.
    EXPECT_NE(a.body.value("message", "").find(c.in_message), std::string::npos) << a.body.dump();
    EXPECT_NE(a.body.value("message", "").find("UTF-8"), std::string::npos) << a.body.dump();
  }
  expect_untouched();
  Player newcomer(*harness.service);
  const Answer first = newcomer.post(Endpoint::Login, {{"device_id", "dev-new"}, {"signup_time", "now"}});
  // A known account answers with the signup time stored at its first login, so "now" can only come
  // from an account made by this request.
  EXPECT_EQ(first.body.at("user").at("signup_time"), "now") << "the refused login made no account";
}

// Text stored before the service checked it goes out with its bad bytes replaced, so an
// account broken that way can log in again.
TEST_F(FormChecks, StoredTextThatIsNotUtf8IsAnsweredWithReplacementCharacters) {
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open((dir.path() / "service.sqlite3").c_str(), &db), SQLITE_OK);
  // Written past the service, whose form checks would refuse it. SQLite's CAST to TEXT keeps the
  // bytes as they are, so the row ends up holding a lone A0 byte.
  EXPECT_EQ(sqlite3_exec(db, "UPDATE users SET signup_time = CAST(X'31303A3030A0414D' AS TEXT)", nullptr, nullptr, nullptr),
            SQLITE_OK);
  sqlite3_close(db);
  const Answer again = player->post(Endpoint::Login, {{"device_id", "dev-checks"}, {"signup_time", "later"}});
  ASSERT_EQ(again.status, 200) << again.body.dump();
  // 2 is the login's success value, for new and known accounts alike.
  EXPECT_EQ(again.body.at("sucess"), 2);
  // The single A0 byte becomes U+FFFD, and the text around it stays. The literal is split because
  // the A of AM is a hex digit and would otherwise be read as part of the \xBD escape.
  EXPECT_EQ(again.body.at("user").at("signup_time"), "10:00\xEF\xBF\xBD" "AM");
  EXPECT_FALSE(again.set_cookie.empty());
}

TEST_F(FormChecks, AFailingAnswerSetsNoCookie) {
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open((dir.path() / "service.sqlite3").c_str(), &db), SQLITE_OK);
  // With the table renamed, the login's queries fail inside the service, which gives a server
  // error from a perfectly valid form.
  EXPECT_EQ(sqlite3_exec(db, "ALTER TABLE users RENAME TO users_gone", nullptr, nullptr, nullptr), SQLITE_OK);
  sqlite3_close(db);
  const Answer a = player->post(Endpoint::Login, {{"device_id", "dev-checks"}, {"signup_time", "x"}});
  EXPECT_EQ(a.status, 500);
  EXPECT_EQ(a.body.at("sucess"), 0);
  // The cookie goes out only with a successful login, so a client can't end up holding a session
  // from a failed one.
  EXPECT_TRUE(a.set_cookie.empty());
}

TEST_F(FormChecks, UnknownEndpointsWhoseNameIsNotUtf8Get404) {
  // The answer is 404 and not 400, since the name matches no endpoint. It must still carry a JSON
  // message, although the JSON library refuses to encode text that is not UTF-8.
  for (const char* path : {"/api/%FF", "/api/%C3%28", "/api/login%FF", "/%FF"}) {
    const Answer a = player->post_raw(path, "");
    EXPECT_EQ(a.status, 404) << path;
    EXPECT_TRUE(a.body.contains("message")) << path;
  }
}

// Only the form media type itself, with or without parameters, is read as a form.
TEST_F(FormChecks, TheMediaTypeMustBeTheFormTypeExactly) {
  // A valid spend, so the media type alone decides whether coins move.
  const std::string spend = "user_id=" + me + "&coin=10&type=2";
  // The first three begin with the right type, so a mere prefix comparison would let them through.
  for (const char* type : {"application/x-www-form-urlencodedX", "application/x-www-form-urlencoded-evil",
                           "application/x-www-form-urlencoded2; charset=UTF-8", "text/plain", "application/json",
                           "multipart/form-data; boundary=x"}) {
    const Answer a = player->post_raw("/api/coin_update", spend, type);
    EXPECT_EQ(a.status, 400) << type;
    EXPECT_EQ(a.body.at("sucess"), 0) << type;
  }
  EXPECT_EQ(player->balance(), 100);
  // Case and a space before the semicolon make no difference to a media type.
  for (const char* type : {"application/x-www-form-urlencoded", "application/x-www-form-urlencoded; charset=UTF-8",
                           "Application/X-WWW-Form-Urlencoded ;charset=utf-8"}) {
    const Answer a = player->post_raw("/api/coin_update", spend, type);
    EXPECT_EQ(a.status, 200) << type;
    EXPECT_EQ(a.body.at("sucess"), 1) << type;
  }
  // Three accepted spends of 10 from 100; the refused ones above took nothing.
  EXPECT_EQ(player->balance(), 70);
}

// Every text field has the same limits on every endpoint, not only at login.
TEST_F(FormChecks, TextFieldLimitsHoldOnEveryEndpoint) {
  // Plain ASCII, so the length is the same in bytes and in characters. The pair sits exactly on
  // the limit and one past it.
  const std::string longest(server::longest_form_text, 'd');
  const std::string too_long(server::longest_form_text + 1, 'd');
  struct Case {
    std::string path;
    std::string body;
    std::string in_message;
  };
  const std::vector<Case> cases = {
      {"login", "device_id=" + too_long + "&signup_time=x", "device_id"},
      {"login", "device_id=d&signup_time=" + too_long, "signup_time"},
      {"questions", question_form("", "t"), "device_id"},
      {"questions", question_form(too_long, "t"), "device_id"},
      {"questions", question_form("d", too_long), "current_time"},
      {"level_complete", complete_form(too_long), "earn_type"},
  };
  for (const Case& c : cases) {
    const Answer a = player->post_raw("/api/" + c.path, c.body);
    EXPECT_EQ(a.status, 400) << c.path << " " << c.body.substr(0, 40);
    EXPECT_NE(a.body.value("message", "").find(c.in_message), std::string::npos) << a.body.dump();
  }
  expect_untouched();
  // Both fields at the limit are accepted at once. This comes after expect_untouched(), because it
  // opens the very play that check expects not to exist.
  EXPECT_EQ(player->post_raw("/api/questions", question_form(longest, longest)).body.at("success"), 1);
}

// Forms are capped by service.max_body_bytes alone (before, by 8 KiB whatever it said).
TEST(FormSize, FormsUpToTheBodyLimitAreRead) {
  TempDir dir;
  ServiceHarness harness(dir.path());
  harness.settings.max_body_bytes = 40000;
  harness.start();
  Player player(*harness.service);
  // The pad field only fills the body up to the wanted size, so nothing but the length differs
  // between the two requests.
  const std::string form = "device_id=dev-big&signup_time=x&pad=";
  // The form's own text counts too, so the body is exactly 40000 bytes; the limit is inclusive.
  const Answer within = player.post_raw("/api/login", form + std::string(40000 - form.size(), 'p'));
  EXPECT_EQ(within.status, 200);
  EXPECT_EQ(within.body.at("sucess"), 2);
  const Answer over = player.post_raw("/api/login", form + std::string(40001 - form.size(), 'p'));
  EXPECT_EQ(over.status, 413);
  // Even a body turned away for its size is answered with the login's own status key.
  EXPECT_EQ(over.body.at("sucess"), 0);
}

}  // namespace
}  // namespace bv::test
