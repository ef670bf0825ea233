// The catalogue at run time: a text in the player's language or in English, placeholders, the
// shipped files, and a change of language that changes the scene file's texts but not what a
// screen wrote over them.
#include "i18n/messages.h"

#include <gtest/gtest.h>

#include "engine/node.h"
#include "engine/scene.h"
#include "i18n/language.h"

namespace bv::i18n {
namespace {

// "Empty" has an entry with no translation, which must read the same as having no entry.
Messages german() {
  Messages m;
  m.add_catalogue("de", {{"Settings", "Einstellungen"}, {"Reward in {0}", "Belohnung in {0}"}, {"Empty", ""}});
  return m;
}

TEST(Messages, ATextIsTranslatedOrStaysEnglish) {
  Messages m = german();
  EXPECT_EQ(m.tr("Settings"), "Settings") << "English first";
  m.set_language("de");
  EXPECT_EQ(m.tr("Settings"), "Einstellungen");
  EXPECT_EQ(m.tr("Shop"), "Shop") << "no entry";
  EXPECT_EQ(m.tr("Empty"), "Empty") << "an entry not yet translated";
  m.set_language("es");
  EXPECT_EQ(m.tr("Settings"), "Settings") << "a language without a catalogue";
}

TEST(Messages, PlaceholdersTakeTheirArguments) {
  EXPECT_EQ(format("Reward in {0}", {"3"}), "Reward in 3");
  // Placeholders go by number, not by position: {0} is "5" and {1} is "2", and {1} may be used
  // twice.
  EXPECT_EQ(format("{1} of {0}, {1}", {"5", "2"}), "2 of 5, 2");
  EXPECT_EQ(format("{0}", {"{0}"}), "{0}") << "an argument is not read again";
  EXPECT_EQ(format("none", {"x"}), "none");
}

TEST(Messages, TheShippedCataloguesSpeakGermanAndSpanish) {
  engine::Log log;
  // Reads the real files in the source tree, with the English text as the key, so rewording one of
  // these texts in a catalogue or in the code fails here.
  Messages m(std::filesystem::path(BV_SOURCE_ROOT) / "assets" / "translations", log);
  m.set_language("de");
  EXPECT_EQ(m.tr("You don't have enough Coin."), "Du hast nicht genug Münzen.");
  m.set_language("es");
  EXPECT_EQ(m.tr("Settings"), "Ajustes");
  m.set_language("en");
  EXPECT_EQ(m.tr("You don't have enough Coin."), "You don't have enough Coin.") << "the rules' toast, as it is";
}

TEST(Messages, AMissingCatalogueIsLoggedAndItsLanguageShowsEnglish) {
  engine::Log log;
  std::vector<std::string> lines;
  // Attached before Messages is built, so that a line logged during construction is caught. Each
  // line is copied, as a string_view does not own its text.
  log.add_observer([&](engine::LogLevel, std::string_view line) { lines.emplace_back(line); });
  Messages m(std::filesystem::path(BV_SOURCE_ROOT) / "no-such-folder", log);
  m.set_language("de");
  EXPECT_EQ(m.tr("Settings"), "Settings");
  ASSERT_FALSE(lines.empty());
  EXPECT_NE(lines.front().find("Messages : cannot read"), std::string::npos) << lines.front();
}

TEST(Messages, ASwitchChangesTheSceneFilesTextsButNotWhatAScreenWrote) {
  engine::Log log;
  engine::Scene scene(log, [](std::string_view) { return engine::Texture{}; });
  Messages m = german();
  // `source` is the text from the scene file and `shown` what the label displays now; setting them
  // apart imitates a screen that has written over its label.
  auto label = [&](const std::string& name, const std::string& source, const std::string& shown) {
    auto n = engine::Node::make(name);
    n->text.emplace();
    n->text->source = source;
    n->text->text = shown;
    scene.root().add(n);
    return n;
  };
  // The three cases: a label still showing its source, one with no source, and one whose source
  // has a translation but which now shows something else. The switch may change just the first.
  const auto title = label("title", "Settings", "Settings");
  const auto count = label("count", "", "3 / 10");
  const auto written = label("written", "Settings", "Level 4");
  int told = 0;
  auto c = m.changed.attach([&] { ++told; });
  m.switch_to("de", scene.root());
  EXPECT_EQ(title->text->text, "Einstellungen");
  EXPECT_EQ(count->text->text, "3 / 10");
  EXPECT_EQ(written->text->text, "Level 4");
  // On the way back the title shows "Einstellungen", which no longer equals its source "Settings".
  // It must still count as untouched, so comparing with the English source alone would leave it
  // German.
  m.switch_to("en", scene.root());
  EXPECT_EQ(title->text->text, "Settings");
  // One notice for each of the two switches.
  EXPECT_EQ(told, 2);
}

}  // namespace
}  // namespace bv::i18n
