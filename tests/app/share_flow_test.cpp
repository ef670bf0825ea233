// The share as a script sees it: the headless game on its built-in service opens the settings,
// shares, and reads where the picture went from the toast.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "game_process.h"

namespace bv::test {
namespace {

// Reads four bytes, most significant first: 00 00 04 00 gives 1024. The cast to unsigned char
// matters where char is signed, since a byte of 0x80 or more would otherwise sign-extend and fill
// the upper bits. The caller makes sure that at + 4 lies within the string.
std::uint32_t big_endian(const std::string& b, std::size_t at) {
  std::uint32_t v = 0;
  for (std::size_t i = 0; i < 4; ++i) v = (v << 8) | static_cast<unsigned char>(b[at + i]);
  return v;
}

// A 300-byte installer name made a name the file system refused: nothing was shared, no toast.
TEST(ShareFlow, TheToastNamesThePictureAndTheMessageLiesBesideIt) {
  struct Case {
    std::string installer;
    std::string picture;  // in the cache folder
    std::string language;
    std::string saved;       // the toast, before the picture's name
    std::string invitation;  // the message's first line
  };
  const std::string english = "Download and enjoy this game. ";
  const Case cases[] = {{"org.example.store", "org.example.store_img.png", "en", "Saved to \u2026/", english},
                        {std::string(300, 'a'), "_img.png", "en", "Saved to \u2026/", english},
                        {"org.example.store", "org.example.store_img.png", "de", "Gespeichert unter \u2026/",
                         "Lade dieses Spiel herunter und hab Spa\u00df. "}};
  for (const Case& c : cases) {
    const auto dir = fresh_folder("share-flow");
    // The values are pasted into the JSON unescaped, so a case must not hold quotes or
    // backslashes. The temporary stream closes at the end of the statement, before the game reads
    // the file.
    std::ofstream(dir / "settings.json") << R"({"installer_name": ")" + c.installer + R"(", "language": ")" + c.language +
                                                R"("})";
    // The daily wheel opens over the level list, so the back key closes it before the settings
    // button is tapped.
    const GameRun run = run_game(dir,
                                 "until UI/mainScreen shown 15\n"
                                 "advance 3.6\n"
                                 "tap UI/mainScreen/playbtn\n"
                                 "until UI/mainLevel shown 5\n"
                                 "until UI/DailySpin shown 5\n"
                                 "key back\n"
                                 "advance 1\n"
                                 "tap UI/mainLevel/header/settingButton\n"
                                 "advance 0.5\n"
                                 "tap UI/Setting/panel/shareButton\n"
                                 "until Toast/message shown 10\n"
                                 "text Toast/message/text\n"
                                 "expect-hidden Share/shareScreen\n"
                                 "advance 2.1\n"
                                 "expect-hidden Toast/message\n",
                                 {"--settings", (dir / "settings.json").string()});
    ASSERT_EQ(run.exit_code, 0) << run.err;
    const auto picture = dir / "cache" / c.picture;
    // The whole output is compared, so the script may hold no other command that prints.
    EXPECT_EQ(run.out, c.saved + c.picture + "\n") << "one short line, the file's name";
    const std::string png = file_text(picture);
    // A PNG starts with an 8-byte signature and the IHDR chunk's length and type, which puts the
    // width at byte 16, the height at 20 and the colour type at 25. The size check stops the test
    // before these reads could run past a short file.
    ASSERT_GT(png.size(), 26u) << c.picture;
    EXPECT_EQ(png.substr(1, 3), "PNG");
    EXPECT_EQ(big_endian(png, 16), 1024u);
    EXPECT_EQ(big_endian(png, 20), 1024u);
    EXPECT_EQ(png[25], 2) << "RGB";
    // Just the last extension is replaced, so the dots in the installer's name stay:
    // org.example.store_img.png becomes org.example.store_img.txt.
    auto text = picture;
    text.replace_extension(".txt");
    EXPECT_EQ(file_text(text), "Subject: Brainvale\n\n" + c.invitation + "\n https://brainvale.example/store\n");
    EXPECT_NE(run.log.find("Toast : " + c.saved + c.picture), std::string::npos);
    EXPECT_NE(run.log.find("Share : " + picture.string()), std::string::npos) << "the log names the whole path";
  }
}

}  // namespace
}  // namespace bv::test
