// What of an answer reaches the log: credentials redacted, one line, at most 2 KB.
#include <gtest/gtest.h>

#include <string>

#include "engine/log.h"
#include "service/answer_log.h"

namespace bv {
namespace {

// One row of the table: the name becomes the test's suffix, and the logged text must match byte
// for byte.
struct LoggedCase {
  const char* name;
  std::string answer;
  std::string logged;
};

class LoggedAnswer : public testing::TestWithParam<LoggedCase> {};

TEST_P(LoggedAnswer, IsRedactedAndEscaped) { EXPECT_EQ(loggable_answer(GetParam().answer), GetParam().logged); }

// Redaction replaces only the value: spacing and quotes around it stay, and a number or object
// becomes a bare <redacted>. Escaping turns a newline into a backslash and an n, and other control
// bytes into \x and two hex digits. The literal is split before the e because C++ would otherwise
// read it as part of \x01. In the last row C3 A9 is a valid character and stays; FF, a C3 with no
// continuation byte, and ED A0 80, which encodes a surrogate, are escaped byte by byte.
INSTANTIATE_TEST_SUITE_P(
    AnswerLog, LoggedAnswer,
    testing::Values(
        LoggedCase{"PlainAnswerAsItCame", R"({"sucess":2,"message":"ok"})", R"({"sucess":2,"message":"ok"})"},
        LoggedCase{"DeviceIdOfTheLogin", R"({"user":{"user_id":7,"device_id":"0123456789abcdef0123456789abcdef","user_coin":5}})",
                   R"({"user":{"user_id":7,"device_id":"<redacted>","user_coin":5}})"},
        LoggedCase{"DeviceIdWithSpacesAndEscapes", R"({"device_id" :  "a\"b\\c", "x":1})", R"({"device_id" :  "<redacted>", "x":1})"},
        LoggedCase{"DeviceIdThatIsNoString", R"({"device_id":12345,"x":1})", R"({"device_id":<redacted>,"x":1})"},
        LoggedCase{"DeviceIdOfACutAnswer", R"({"device_id":"0123456789ab)", R"({"device_id":"<redacted>")"},
        LoggedCase{"CookieKeys", R"({"Set-Cookie":"bv_session=abc","session_token":"t","cookie":{"a":1}})",
                   R"({"Set-Cookie":"<redacted>","session_token":"<redacted>","cookie":<redacted>})"},
        LoggedCase{"CookieHeaderInAPage", "<pre>Set-Cookie: bv_session=abc; Path=/\nnext</pre>",
                   "<pre>Set-Cookie:<redacted>\\nnext</pre>"},
        LoggedCase{"FormEchoedBack", R"({"message":"bad form device_id=0123&signup_time=1"})",
                   R"({"message":"bad form device_id=<redacted>&signup_time=1"})"},
        LoggedCase{"DeviceIdAsAValueIsNoKey", R"({"field":"device_id","n":1})", R"({"field":"device_id","n":1})"},
        LoggedCase{"ControlCharactersEscaped", "a\nb\rc\td\x01" "e\x7F", "a\\nb\\rc\\td\\x01e\\x7F"},
        LoggedCase{"InvalidUtf8Escaped", "ok \xC3\xA9 \xFF\xC3 \xED\xA0\x80!", "ok \xC3\xA9 \\xFF\\xC3 \\xED\\xA0\\x80!"}),
    [](const auto& info) { return info.param.name; });

TEST(AnswerLog, ALongAnswerIsCutAt2KBWithItsSizeNoted) {
  const std::string answer = R"({"device_id":"secret",)" + std::string(8 << 20, 'x');
  const std::string logged = loggable_answer(answer);
  // The size noted is that of the answer as it came, before redaction: 22 bytes of prefix and
  // 8388608 of x make 8388630.
  const std::string tail = " [... " + std::to_string(answer.size()) + " bytes in all]";
  ASSERT_TRUE(logged.ends_with(tail)) << logged.substr(logged.size() - 60);
  // The limit applies to the text before the note, so the whole logged line is longer by the
  // note's length.
  EXPECT_EQ(logged.size() - tail.size(), kLoggedAnswerBytes);
  EXPECT_TRUE(logged.starts_with(R"({"device_id":"<redacted>",xxx)"));
}

TEST(AnswerLog, TheCutNeverSplitsACharacterOrAnEscape) {
  // The character is three bytes and the newline becomes a two-byte escape, so 3000 of them make
  // 9000 and 6000 bytes, both well past the cut.
  for (const std::string& unit : {std::string("\xE5\xB9\xB4"), std::string("\n")}) {
    std::string text;
    for (int i = 0; i < 3000; ++i) text += unit;
    const std::string logged = loggable_answer(text);
    // If nothing were cut there would be no note, and the whole text would fail the size check
    // below.
    const std::string body = logged.substr(0, logged.find(" [... "));
    EXPECT_LE(body.size(), kLoggedAnswerBytes);
    // A remainder would mean a split unit: under a limit of 2048, three-byte characters have to
    // stop at 2046 or earlier.
    EXPECT_EQ(body.size() % (unit == "\n" ? 2 : 3), 0u) << "a whole number of characters";
  }
}

TEST(AnswerLog, OneLineWithItsLabel) {
  engine::Log log;
  log.set_stderr_level(engine::LogLevel::error);
  std::vector<std::string> lines;
  log.add_observer([&](engine::LogLevel, std::string_view line) { lines.emplace_back(line); });
  log_answer(log, "CallSucess : ", "{\"device_id\":\"d\"}\n{}");
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0], "CallSucess : {\"device_id\":\"<redacted>\"}\\n{}");
}

}  // namespace
}  // namespace bv
