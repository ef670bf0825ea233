// Which language a player gets: the pop-up's choice, the setting, the system's locale, English.
#include "i18n/language.h"

#include <gtest/gtest.h>

namespace bv::i18n {
namespace {

TEST(Language, TheChoiceThenTheSettingThenTheLocaleThenEnglish) {
  struct Case {
    const char* chosen;
    const char* setting;
    const char* lc_all;
    const char* lc_messages;
    const char* lang;
    const char* picked;
  };
  const Case cases[] = {
      {"", "", nullptr, nullptr, nullptr, "en"},
      {"", "", nullptr, nullptr, "de_DE.UTF-8", "de"},
      {"", "", nullptr, "es_ES.UTF-8", "de_DE.UTF-8", "es"},
      {"", "", "de_AT", "es_ES.UTF-8", "en_GB", "de"},
      {"", "", "", "", "es", "es"},              // empty values are passed over
      {"", "", nullptr, "fr_FR.UTF-8", "de_DE", "en"},  // the first set one decides; French is not spoken
      {"", "", nullptr, nullptr, "C.UTF-8", "en"},
      {"", "", nullptr, nullptr, "POSIX", "en"},
      {"", "es", nullptr, nullptr, "de_DE.UTF-8", "es"},
      {"", "fr", nullptr, nullptr, "de_DE.UTF-8", "de"},  // an unknown setting is passed over
      {"de", "es", "en_US", nullptr, nullptr, "de"},
      {"xx", "", nullptr, nullptr, "es_MX", "es"},
      {"", "", nullptr, nullptr, "DE_de", "de"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(pick_language(c.chosen, c.setting, c.lc_all, c.lc_messages, c.lang), c.picked)
        << c.chosen << "|" << c.setting << "|" << (c.lc_all ? c.lc_all : "-") << "|" << (c.lc_messages ? c.lc_messages : "-")
        << "|" << (c.lang ? c.lang : "-");
}

TEST(Language, EnglishComesFirstAndEveryLanguageHasItsOwnName) {
  ASSERT_FALSE(languages().empty());
  EXPECT_EQ(languages().front().code, "en");
  EXPECT_TRUE(known_language("es"));
  EXPECT_FALSE(known_language("EN"));
  EXPECT_EQ(languages()[2].name, "Español");
}

}  // namespace
}  // namespace bv::i18n
