/*
 * Runs a table of JSON texts through decode() and compares one line of text for each row. A row
 * pairs its text with a decoder built by as(), which turns a record, an absent record or a
 * DecodeError into a string, so successes and refusals meet the same comparison. The decoders and
 * generated texts are used while the table is built and must stay above it, since objects in one
 * source file are initialized from top to bottom. A separate test passes its own list limit, which
 * the table cannot do because its decoders give decode() the text alone.
 */
#include <functional>
#include <string>
#include <string_view>

#include <gtest/gtest.h>

#include "service/protocol/codec.h"
#include "service/protocol/records.h"

namespace bv::protocol {
namespace {

// Decodes text as T and describes the outcome in one line: "absent", "error: <message>",
// or the projection of the record, so every row of the table compares one string.
template <class T>
std::function<std::string(std::string_view)> as(std::function<std::string(const T&)> project) {
  // Holds its own copy of `project`, because the returned function outlives this call.
  return [project](std::string_view text) -> std::string {
    try {
      const auto record = decode<T>(text);
      // The projection runs on a present record alone, so it may use the fields without checking.
      return record ? project(*record) : "absent";
    } catch (const DecodeError& e) {
      // An exception of another type is not caught here and fails the test, rather than passing as
      // an outcome.
      return std::string("error: ") + e.what();
    }
  };
}

// Both fields are printed even when the text lacks them, so a default shows up: a lower-case
// "success":1 leaves "Success=0" in the line.
const auto level_complete = as<LevelCompleteWrapper>([](const LevelCompleteWrapper& r) {
  return "Success=" + std::to_string(r.Success) + " user_coin=" + std::to_string(r.user_coin);
});
// Tells a missing user from one whose fields are all 0: the first gives "no user", the second
// "user_id=0 user_coin=0".
const auto login = as<WrapperUser>([](const WrapperUser& r) {
  std::string out = "sucess=" + std::to_string(r.sucess);
  if (r.user) out += " user_id=" + std::to_string(r.user->user_id) + " user_coin=" + std::to_string(r.user->user_coin);
  else out += " no user";
  return out;
});
// One "id:lock=value" part for each entry, in list order. A null entry is thus seen to be kept as
// a default record: [null,{"sub_level_id":102}] gives "0:lock=0 102:lock=0".
const auto sub_levels = as<Wrapper<SubLevelEntity>>([](const Wrapper<SubLevelEntity>& r) {
  std::string out = "success=" + std::to_string(r.success);
  for (const auto& s : r.level)
    out.append(" ").append(std::to_string(s.sub_level_id)).append(":lock=").append(std::to_string(s._lock));
  return out;
});
const auto questions = as<QuestionWrapper<QuestionEntity>>([](const QuestionWrapper<QuestionEntity>& r) {
  std::string out = "success=" + std::to_string(r.success);
  for (const auto& q : r.questionDetail) out.append(" ").append(std::to_string(q.que_id)).append(":").append(q.correct_ans);
  return out;
});
// Writes the flag as a word, since to_string would turn a bool into 0 or 1 and blur it with a
// number.
const auto check_in = as<DailyCheckInWrapper>([](const DailyCheckInWrapper& r) {
  return std::string("error=") + (r.error ? "true" : "false") + " reward=" + std::to_string(r.reward);
});
// diff1 is dumped back to JSON, so its kind stays visible: a string keeps its quotes and a null
// reads as null. A double comes out in the library's shortest form, which is why
// 9.223372036854775808e18 is expected as 9.223372036854776e+18.
const auto daily_timer = as<DailyTimerWrapper>([](const DailyTimerWrapper& r) {
  return "diff=" + std::to_string(r.diff) + " diff1=" + r.diff1.dump();
});
// Used for the 64-bit rows. The id 9007199254740993 is 2^53 + 1, which a double cannot hold, so a
// decoder that went through double would print a number ending in 992.
const auto claim = as<ClaimPrizeWrapper>([](const ClaimPrizeWrapper& r) {
  return "success=" + std::to_string(r.success) + " award_id=" + std::to_string(r.award_id);
});
// Prints the length of `path` and of the sub-category list, not their contents: two paths and one
// empty sub-category give "main=main/2 sub=1".
const auto manifest = as<WrapperEntity<MainCategoryEntity>>([](const WrapperEntity<MainCategoryEntity>& r) {
  std::string out = r.mainCategory ? "main=" + r.mainCategory->folderName + "/" + std::to_string(r.mainCategory->path.size())
                                   : std::string("no main");
  return out + " sub=" + std::to_string(r.subCategory.size());
});

// An unknown key holding arrays nested `levels` deep inside the answer object.
std::string nested(std::size_t levels) {
  // nested(2) gives {"extra":[[]]}. The object around the arrays adds one more level of its own.
  return "{\"extra\":" + std::string(levels, '[') + std::string(levels, ']') + "}";
}
// 255 arrays and the object around them make 256 open levels, which the table expects to be
// accepted.
const std::string at_depth_limit = nested(255);

// `count` copies of `item` as the elements of a JSON list.
std::string list_of(std::string_view item, int count) {
  std::string out = "[";
  for (int i = 0; i < count; ++i) {
    // The comma goes before each item except the first, so there is none before the bracket, which
    // the decoder would refuse: list_of("0", 3) gives [0,0,0] and a count of 0 gives [].
    if (i > 0) out += ',';
    out += item;
  }
  return out + "]";
}
// One entry more than the 10000 named in the expected message. The entries are empty objects,
// valid in themselves, so the count is the one thing left to refuse.
const std::string over_the_entry_limit = R"({"success":1,"level":)" + list_of("{}", 10'001) + "}";
// No list here has more than 100 elements, yet there are 100 inner lists and 100 * 100 = 10000
// numbers, 10100 values together. The row therefore passes only if values are counted across all
// nesting levels and not list by list.
const std::string free_value_over_the_limit = R"({"diff1":)" + list_of(list_of("0", 100), 100) + "}";
// Far beyond the accepted depth, and properly closed, so the depth alone is the reason to refuse
// it.
const std::string deep_nesting = nested(1000);

// One row of the table. `name` also becomes part of the test's name, and `decoder` settles both
// the record type and which of its fields the outcome shows.
struct DecodeCase {
  const char* name;
  std::function<std::string(std::string_view)> decoder;
  // A view that owns nothing: it must point to a literal or to one of the namespace-scope strings
  // above, never to a temporary string, which would be gone before the tests run.
  std::string_view text;
  std::string expected;  // exact outcome, or the start of it when it ends in "..."
};

// In an expected error, the key is the path to the value, with list positions from 0, as in
// "level[0]._lock". A value of the wrong kind reads "expected ..., got ...", while a whole number
// that does not fit reads "is outside the ... range", so "+7" and "2147483648" fail with different
// words. The rows at 2^63 matter because the largest 64-bit integer, 2^63 - 1, rounds up to 2^63
// as a double: a range check that compares doubles with "not above the maximum" would let 2^63 in
// and overflow in the cast.
const DecodeCase cases[] = {
    // Keys fill the fields of the same name; missing and unknown keys change nothing.
    {"level complete accepted", level_complete, R"({"Success":1,"message":"ok","user_coin":250})",
     "Success=1 user_coin=250"},
    {"lower-case success key is not Success", level_complete, R"({"success":1,"user_coin":250})",
     "Success=0 user_coin=250"},
    {"login with user and unknown keys", login,
     R"({"sucess":2,"extra":[1,{"a":null}],"user":{"user_id":7,"user_coin":100,"nick":"x"}})",
     "sucess=2 user_id=7 user_coin=100"},
    {"login key spelled Sucess stays 0", login, R"({"Sucess":2})", "sucess=0 no user"},
    {"user missing is absent", login, R"({"sucess":2})", "sucess=2 no user"},
    {"missing _lock is open", sub_levels, R"({"success":1,"level":[{"sub_level_id":101},{"sub_level_id":102,"_lock":1}]})",
     "success=1 101:lock=0 102:lock=1"},
    {"int bounds accepted", level_complete, R"({"Success":-2147483648,"user_coin":2147483647})",
     "Success=-2147483648 user_coin=2147483647"},
    {"diff1 as text", daily_timer, R"({"diff":5,"diff1":"2024-12-18 09:22:05"})", R"(diff=5 diff1="2024-12-18 09:22:05")"},
    {"diff1 with a fraction of 19 digits", daily_timer, R"({"diff1":[9.223372036854775808e18]})", R"(diff=0 diff1=[9.223372036854776e+18])"},
    {"diff1 as anything", daily_timer, R"({"diff":0,"diff1":{"date":[1,2]}})", R"(diff=0 diff1={"date":[1,2]})"},
    {"diff1 keeps every kind of value", daily_timer, R"({"diff1":[-2,3.5,true,null,"\u00e9",18446744073709551615,{}]})",
     "diff=0 diff1=[-2,3.5,true,null,\"\xC3\xA9\",18446744073709551615,{}]"},
    {"manifest nested objects", manifest,
     R"({"mainCategory":{"folderName":"main","path":["a","b"],"imageName":["a","b"]},"background":null,"subCategory":[{}]})",
     "main=main/2 sub=1"},
    {"escaped key still matches", login, R"({"\u0073ucess":2})", "sucess=2 no user"},
    {"string escapes", questions, R"({"questionDetail":[{"que_id":1,"correct_ans":"caf\u00e9 \"x\" \ud83d\ude00"}]})",
     "success=0 1:caf\xC3\xA9 \"x\" \xF0\x9F\x98\x80"},
    {"empty text", login, "", "absent"},
    {"byte-order mark skipped", login, "\xEF\xBB\xBF{\"sucess\":2}", "sucess=2 no user"},
    {"nesting at the limit", login, at_depth_limit, "sucess=0 no user"},

    // null keeps the field's default, as a missing key does.
    {"null int, string and nested fields", login,
     R"({"sucess":2,"message":null,"user":{"user_id":7,"email":null,"user_coin":null}})", "sucess=2 user_id=7 user_coin=0"},
    {"null user is absent", login, R"({"sucess":2,"user":null})", "sucess=2 no user"},
    {"null int at the top", level_complete, R"({"Success":null,"user_coin":5})", "Success=0 user_coin=5"},
    {"null list element and field in it", sub_levels,
     R"({"success":1,"level":[null,{"sub_level_id":102,"_lock":null}]})", "success=1 0:lock=0 102:lock=0"},
    {"null list", questions, R"({"success":1,"questionDetail":null})", "success=1"},
    {"null bool", check_in, R"({"error":null,"reward":3})", "error=false reward=3"},
    {"null any-value field", daily_timer, R"({"diff":null,"diff1":null})", "diff=0 diff1=null"},

    // Whole numbers in any JSON form fill an int field, range-checked.
    {"whole number with fraction and exponent", level_complete, R"({"Success":50.0,"user_coin":1e2})",
     "Success=50 user_coin=100"},
    {"negative zero and exponent bounds", level_complete, R"({"Success":-0.0,"user_coin":2.147483647E9})",
     "Success=0 user_coin=2147483647"},
    {"whole number above range", level_complete, R"({"user_coin":2147483648.0})",
     "error: key \"user_coin\": 2147483648 is outside the 32-bit integer range"},
    {"int far above range", level_complete, R"({"user_coin":1e30})",
     "error: key \"user_coin\": 1e+30 is outside the 32-bit integer range"},
    {"int as fraction", sub_levels, R"({"level":[{"_lock":0.5}]})",
     "error: key \"level[0]._lock\": expected a 32-bit integer, got a non-integer number"},

    // A string that is exactly a decimal integer fills an int field; other strings do not.
    {"int as string", login, R"({"sucess":"2","user":{"user_id":"-12","user_coin":"2147483647"}})",
     "sucess=2 user_id=-12 user_coin=2147483647"},
    {"int as string with leading zeros", level_complete, R"({"user_coin":"007"})", "Success=0 user_coin=7"},
    {"int as string above range", level_complete, R"({"user_coin":"2147483648"})",
     "error: key \"user_coin\": \"2147483648\" is outside the 32-bit integer range"},
    {"int as string with a space", level_complete, R"({"user_coin":" 7"})",
     "error: key \"user_coin\": expected a 32-bit integer, got string"},
    {"int as string with a plus", level_complete, R"({"user_coin":"+7"})",
     "error: key \"user_coin\": expected a 32-bit integer, got string"},
    {"int as string with a fraction", level_complete, R"({"user_coin":"7.0"})",
     "error: key \"user_coin\": expected a 32-bit integer, got string"},
    {"int as empty string", level_complete, R"({"user_coin":""})",
     "error: key \"user_coin\": expected a 32-bit integer, got string"},
    {"int as a lone minus", level_complete, R"({"user_coin":"-"})",
     "error: key \"user_coin\": expected a 32-bit integer, got string"},

    // Any other value that does not fit its field fails the answer, naming the key.
    {"int as bool", level_complete, R"({"user_coin":true})", "error: key \"user_coin\": expected a 32-bit integer, got boolean"},
    {"int above range", level_complete, R"({"user_coin":2147483648})",
     "error: key \"user_coin\": 2147483648 is outside the 32-bit integer range"},
    {"int below range", level_complete, R"({"user_coin":-2147483649})",
     "error: key \"user_coin\": -2147483649 is outside the 32-bit integer range"},
    {"int past 63 bits", level_complete, R"({"user_coin":18446744073709551615})",
     "error: key \"user_coin\": 18446744073709551615 is outside the 32-bit integer range"},
    // Ids are 64-bit, in the same forms.
    {"id past 32 bits", claim, R"({"success":1,"award_id":9007199254740993})", "success=1 award_id=9007199254740993"},
    {"id as string", claim, R"({"award_id":"-9223372036854775808"})", "success=0 award_id=-9223372036854775808"},
    {"id as whole double", claim, R"({"award_id":4.5e9})", "success=0 award_id=4500000000"},
    {"id past 63 bits", claim, R"({"award_id":9223372036854775808})",
     "error: key \"award_id\": 9223372036854775808 is outside the 64-bit integer range"},
    {"id as double past 63 bits", claim, R"({"award_id":1e19})",
     "error: key \"award_id\": 1e+19 is outside the 64-bit integer range"},
    {"id as a double of exactly 2^63", claim, R"({"award_id":9.223372036854775808e18})",
     "error: key \"award_id\": 9.223372036854776e+18 is outside the 64-bit integer range"},
    {"int as a double of exactly 2^63", level_complete, R"({"user_coin":9.223372036854775808e18})",
     "error: key \"user_coin\": 9.223372036854776e+18 is outside the 32-bit integer range"},
    {"int as a whole fraction of 19 digits", level_complete, R"({"user_coin":1234567890.000000000})", "Success=0 user_coin=1234567890"},
    {"id as an integer of exactly 2^63 with an exponent", claim, R"({"award_id":9223372036854775808e0})",
     "error: key \"award_id\": 9.223372036854776e+18 is outside the 64-bit integer range"},
    {"id as fraction", claim, R"({"award_id":1.5})",
     "error: key \"award_id\": expected a 64-bit integer, got a non-integer number"},
    {"bool as number", check_in, R"({"error":0})", "error: key \"error\": expected true or false, got number"},
    {"string as number", questions, R"({"questionDetail":[{"que_id":1,"correct_ans":"a"},{"que_id":2,"option_1":3}]})",
     "error: key \"questionDetail[1].option_1\": expected a string, got number"},
    {"array as object", questions, R"({"questionDetail":{"que_id":1}})",
     "error: key \"questionDetail\": expected an array, got object"},
    {"nested record as number", login, R"({"user":5})", "error: key \"user\": expected a JSON object, got number"},
    {"list element not an object", sub_levels, R"({"level":[1]})",
     "error: key \"level[0]\": expected a JSON object, got number"},
    {"top-level array", login, R"([{"sucess":2}])", "error: the answer: expected a JSON object, got array"},
    {"top-level string", login, R"("sucess")", "error: the answer: expected a JSON object, got string"},
    {"top-level null", login, "null", "error: the answer: expected a JSON object, got null"},

    // Text that is not one JSON value is refused before any field is looked at.
    {"not JSON", login, "sucess=2", "error: the answer is not JSON..."},
    {"truncated JSON", questions, R"({"success":1,"questionDetail":[{"que_id":1,)", "error: the answer is not JSON..."},
    {"HTML error page", login, "<html><body><h1>502 Bad Gateway</h1></body></html>", "error: the answer is not JSON..."},
    {"whitespace only", login, "  \n", "error: the answer is not JSON..."},
    {"byte-order mark only", login, "\xEF\xBB\xBF", "error: the answer is not JSON..."},
    {"invalid UTF-8", login, "{\"message\":\"\xff\"}", "error: the answer is not JSON: invalid UTF-8..."},
    {"control character in a string", login, "{\"message\":\"a\nb\"}", "error: the answer is not JSON..."},
    {"broken JSON after a type error", login, R"({"sucess":true,)", "error: the answer is not JSON..."},
    {"text after the object", login, R"({"sucess":2} {})", "error: the answer is not JSON..."},
    {"lone surrogate", login, R"({"message":"\ud800"})", "error: the answer is not JSON..."},
    {"lone low surrogate", login, R"({"message":"\udc00"})", "error: the answer is not JSON..."},
    {"integer past 64 bits", login, R"({"extra":123456789012345678901})", "error: the answer is not JSON..."},
    {"nesting too deep", login, deep_nesting, "error: the answer is not JSON: nested deeper..."},
    {"missing comma in a list", questions, R"({"questionDetail":[{} {}]})", "error: the answer is not JSON..."},
    {"missing colon", login, R"({"sucess" 2})", "error: the answer is not JSON..."},
    {"comma before the closing brace", login, R"({"sucess":2,})", "error: the answer is not JSON..."},
    {"comma before the closing bracket", questions, R"({"questionDetail":[{},]})", "error: the answer is not JSON..."},
    {"bad number under an unknown key", login, R"({"extra":[1,-],"sucess":2})", "error: the answer is not JSON..."},

    // Lists are capped: the first entry past the cap ends the decode.
    {"list past the entry limit", sub_levels, over_the_entry_limit, "error: key \"level\": more than 10000 entries"},
    {"value kept as sent past the limit", daily_timer, free_value_over_the_limit, "error: key \"diff1\": more than 10000 values"},
};

// The limit is inclusive: with a limit of 3, three entries decode and the fourth throws. The last
// check holds the default at no less than 10000, and the table's 10001-entry row holds it from the
// other side, so a changed default means changing both.
TEST(DecodeLimits, AListMayHoldUpToItsLimit) {
  const auto text = [](int n) { return R"({"success":1,"level":)" + list_of(R"({"sub_level_id":1})", n) + "}"; };
  // Names one member, so any other limit keeps its default.
  const DecodeLimits three{.max_list_entries = 3};
  EXPECT_EQ(decode<Wrapper<SubLevelEntity>>(text(3), three)->level.size(), 3u);
  // Checks the exception type alone; the wording of the message is left to the table.
  EXPECT_THROW(decode<Wrapper<SubLevelEntity>>(text(4), three), DecodeError);
  EXPECT_EQ(decode<Wrapper<SubLevelEntity>>(text(10'000))->level.size(), 10'000u) << "the default limit";
}

// Has no state of its own; it ties the row type to the parameterized test below.
class DecodeTable : public ::testing::TestWithParam<DecodeCase> {};

// Each row runs as a test of its own, so one failing row does not hide the others.
TEST_P(DecodeTable, GivesTheExpectedOutcome) {
  const DecodeCase& c = GetParam();
  const std::string got = c.decoder(c.text);
  const std::string_view expected = c.expected;
  if (expected.ends_with("...")) {
    // Drops the three dots and compares the start, leaving the parser's detail after it free to
    // change: "error: the answer is not JSON..." accepts whatever follows "JSON". A row that cares
    // about the reason spells out more, such as "nested deeper...". The outcome is streamed
    // because a failed EXPECT_TRUE would otherwise not show it.
    EXPECT_TRUE(got.starts_with(expected.substr(0, expected.size() - 3))) << got;
  } else {
    EXPECT_EQ(got, expected);
  }
}

// Builds the last part of the test name from the row's name, so that a single row can be picked
// with a test filter.
INSTANTIATE_TEST_SUITE_P(Protocol, DecodeTable, ::testing::ValuesIn(cases), [](const auto& info) {
  std::string name;
  // GoogleTest takes only letters, digits and underscores here, so "byte-order mark only" becomes
  // "byte_order_mark_only". The names must also be unique, so two rows may not differ in
  // punctuation alone. The cast is needed because isalnum is undefined for negative char values.
  for (const char ch : std::string_view(info.param.name)) name += std::isalnum(static_cast<unsigned char>(ch)) ? ch : '_';
  return name;
});

}  // namespace
}  // namespace bv::protocol
