// The catalogue files: entries over several lines, escapes, comments and the header; and where
// a file that cannot be read goes wrong.
#include "i18n/po_file.h"

#include <gtest/gtest.h>

namespace bv::i18n {
namespace {

// The sample mixes what the parser must put up with: an entry with no blank line before it, a CRLF
// line end, and an indented continuation line.
TEST(PoFile, EntriesAreReadWithTheirContinuationsAndEscapes) {
  const PoFile po = parse_po(
      "# a comment\n"
      "msgid \"\"\n"
      "msgstr \"\"\n"
      "\"Content-Type: text/plain; charset=UTF-8\\n\"\n"
      "\n"
      "#: assets/scene/main.json\n"
      "msgid \"Settings\"\n"
      "msgstr \"Einstellungen\"\n"
      "\n"
      "msgctxt \"toast\"\n"
      "msgid \"You don't \"\n"
      "\"have a \\\"Life\\\"\"\n"
      "msgstr \"Du hast \"\r\n"
      "  \"kein Leben\\nmehr\"\n"
      "msgid \"Untranslated\"\n"
      "msgstr \"\"\n");
  EXPECT_EQ(po.error, "");
  EXPECT_EQ(po.entries.size(), 3u) << "the header is left out";
  EXPECT_EQ(po.entries.at("Settings"), "Einstellungen");
  // The pieces are joined with nothing between them, so the space after "don't" comes from the
  // first piece. The msgctxt "toast" is no part of the key.
  EXPECT_EQ(po.entries.at("You don't have a \"Life\""), "Du hast kein Leben\nmehr");
  // An untranslated entry is kept with an empty value, not dropped.
  EXPECT_EQ(po.entries.at("Untranslated"), "");
}

TEST(PoFile, AFileThatCannotBeReadSaysWhereAndKeepsWhatCameBefore) {
  struct Case {
    const char* text;
    const char* error;
  };
  const Case cases[] = {
      {"msgid \"A\"\nmsgstr \"a\"\nmsgstr \"b\"\n", "line 3: msgstr without its msgid"},
      {"msgid \"A\"\nmsgstr \"a\"\nmsgid \"B\"\n", "line 3: msgid without its msgstr"},
      {"msgid \"A\"\nmsgstr \"a\"\nmsgid B\n", "line 3: expected a quoted string"},
      {"msgid \"A\"\nmsgstr \"a\"\nmsgid \"B\\q\"\n", "line 3: expected a quoted string"},
      {"msgid \"A\"\nmsgstr \"a\"\nwobble\n", "line 3: expected msgid, msgstr or a quoted line"},
  };
  for (const auto& c : cases) {
    const PoFile po = parse_po(c.text);
    EXPECT_EQ(po.error, c.error) << c.text;
    EXPECT_EQ(po.entries.size(), 1u) << c.text;
  }
}

}  // namespace
}  // namespace bv::i18n
