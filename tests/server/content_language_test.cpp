/*
 * Follows translations from the content files to the answers a player receives. It checks how a
 * language header is reduced to one language, how the service picks the options of each question
 * by it, and which malformed translations the loader reports. The last test reads the bundled pack
 * itself and looks for German names on a generated question and for none on hand-written ones.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "server/content_loader.h"
#include "server/service_harness.h"

namespace bv::test {
namespace {

// Case, region and leading spaces are dropped: DE, de-DE and de_AT all give de. Later tags are not
// consulted, so a header whose first tag is empty, such as ",de", gives en although German
// follows.
TEST(ContentLanguage, TheFirstTagsPrimarySubtagIsTheLanguage) {
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"de", "de"}, {"de-DE", "de"}, {"DE", "de"}, {" es-419, en;q=0.5", "es"}, {"de_AT", "de"},
      {"", "en"},   {"  ", "en"},    {",de", "en"}, {"fr", "fr"}};
  for (const auto& [header, language] : cases) EXPECT_EQ(server::request_language(header), language) << header;
}

// The fixture's 9001 has German and Spanish options; 9002 has English ones only.
TEST(ContentLanguage, EachQuestionComesInTheAskedLanguageOrInEnglish) {
  struct Case {
    std::string header;
    std::vector<std::string> first_options;
    std::string first_right;
  };
  const std::vector<Case> cases = {
      {"de-DE", {"Katze", "Hund", "Kuh", "Huhn"}, "Katze"},
      {"es", {"Gato", "Perro", "Vaca", "Gallina"}, "Gato"},
      {"fr", {"Cat", "Dog", "Cow", "Hen"}, "Cat"},
      {"", {"Cat", "Dog", "Cow", "Hen"}, "Cat"},
      {"de", {"Katze", "Hund", "Kuh", "Huhn"}, "Katze"},  // again, now from the kept answer
  };
  TempDir dir;
  ServiceHarness harness{dir.path()};
  harness.start();
  Player player(*harness.service);
  player.login("device-language");
  // One player asks for the same sub level in turn, so an answer kept for one language must not be
  // handed out for another.
  for (const Case& c : cases) {
    player.language = c.header;
    const Answer answer = player.questions(9, 901);
    ASSERT_EQ(answer.body.at("success"), 1) << answer.body.dump();
    const auto& first = answer.body.at("questionDetail").at(0);
    std::vector<std::string> options;
    for (const char* key : {"option_1", "option_2", "option_3", "option_4"}) options.push_back(first.at(key));
    EXPECT_EQ(options, c.first_options) << c.header;
    // The right answer has to change language together with the options: Katze among the German
    // ones, Cat when French falls back to English.
    EXPECT_EQ(first.at("correct_ans"), c.first_right) << c.header;
    // The choice is made for each question, not for the set: a German request gets Katze in the
    // first question and still Kennel in the second.
    const auto& second = answer.body.at("questionDetail").at(1);
    EXPECT_EQ(second.at("option_1"), "Kennel") << c.header;
    EXPECT_EQ(second.at("correct_ans"), "Kennel") << c.header;
  }
}

// The full texts are compared in order, so rewording a message or adding a problem to the fixture
// changes this list. A tag for English is refused even in capitals.
TEST(ContentLanguage, ATranslationMustBeFourTextsOfAKnownShape) {
  const server::ContentLoad load = server::load_content(fixture("broken_translations"));
  std::vector<std::string> texts;
  for (const auto& p : load.problems) texts.push_back(p.text());
  const std::vector<std::string> expected = {
      "levels/09_a.json: sub_levels[0].questions[0].translations.de: expected an object with \"options\": four non-empty strings",
      "levels/09_a.json: sub_levels[0].questions[1].translations.EN: \"EN\" is not a language tag other than en",
      "levels/09_a.json: sub_levels[0].questions[2].translations.es.text: a picture question has no text",
  };
  EXPECT_EQ(texts, expected);
}

// Returns the first question with both this picture and this right answer, or null. The pointer
// leads into the pack, so the pack must outlive it.
const server::ContentQuestion* bundled_flag(const server::ContentPack& pack, const std::string& picture,
                                            const std::string& right) {
  for (const auto& main : pack.main_levels()) {
    for (const auto& sub : main.sub_levels) {
      for (const auto& q : sub.questions) {
        if (q.picture == picture && q.correct_ans == right) return &q;
      }
    }
  }
  return nullptr;
}

// The build names countries in German from iso-codes; a hand-written question keeps English only.
TEST(ContentLanguage, TheBundledPackNamesGeneratedCountriesInGerman) {
  const auto pack = server::load_sound_content(std::filesystem::path(BV_SOURCE_ROOT) / "content");
  const server::ContentQuestion* colombia = bundled_flag(pack, "flags/co.png", "Colombia");
  ASSERT_NE(colombia, nullptr);
  const auto de = std::find_if(colombia->translations.begin(), colombia->translations.end(),
                               [](const auto& t) { return t.language == "de"; });
  ASSERT_NE(de, colombia->translations.end());
  // right_index() is used here on the translated list, so a translation must keep its options in
  // the same order as the English ones. A reordered list would mark a wrong country as right.
  EXPECT_EQ(de->options[colombia->right_index()], "Kolumbien");
  std::size_t hand_written = 0;
  for (const auto& main : pack.main_levels()) {
    for (const auto& sub : main.sub_levels) {
      for (const auto& q : sub.questions) {
        // The source prefix is what tells hand-written questions from generated ones here.
        if (q.source.starts_with("brainvale")) {
          ++hand_written;
          EXPECT_TRUE(q.translations.empty()) << q.que_id;
        }
      }
    }
  }
  // Without this count the test would pass unnoticed if no source carried the prefix any more.
  EXPECT_GT(hand_written, 0U);
}

}  // namespace
}  // namespace bv::test
