// The game's fonts have a glyph for every character of every language's catalogue, and of the
// languages' own names, so no text shows a box for a missing letter.
#include <SDL_ttf.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "i18n/language.h"
#include "i18n/po_file.h"

namespace bv::test {
namespace {

namespace fs = std::filesystem;

// The code points of UTF-8 text (the catalogue files are UTF-8; a bad byte counts as U+FFFD).
std::vector<char32_t> code_points(const std::string& s) {
  std::vector<char32_t> out;
  for (std::size_t i = 0; i < s.size();) {
    const auto c = static_cast<unsigned char>(s[i]);
    const int extra = c < 0x80 ? 0 : (c >> 5) == 6 ? 1 : (c >> 4) == 14 ? 2 : (c >> 3) == 30 ? 3 : -1;
    if (extra < 0 || i + static_cast<std::size_t>(extra) >= s.size() + (extra == 0 ? 1 : 0)) {
      out.push_back(0xFFFD);
      ++i;
      continue;
    }
    char32_t cp = extra == 0 ? c : c & (0x3F >> extra);
    for (int k = 1; k <= extra; ++k) cp = (cp << 6) | (static_cast<unsigned char>(s[i + static_cast<std::size_t>(k)]) & 0x3F);
    out.push_back(cp);
    i += static_cast<std::size_t>(extra) + 1;
  }
  return out;
}

std::vector<std::string> every_text() {
  std::vector<std::string> texts;
  for (const auto& l : i18n::languages()) {
    texts.emplace_back(l.name);
    std::ifstream in(fs::path(BV_SOURCE_ROOT) / "assets" / "translations" / (std::string(l.code) + ".po"));
    std::ostringstream file;
    file << in.rdbuf();
    const i18n::PoFile po = i18n::parse_po(file.str());
    EXPECT_EQ(po.error, "") << l.code;
    EXPECT_FALSE(po.entries.empty()) << l.code;
    for (const auto& [id, str] : po.entries) {
      texts.push_back(id);
      texts.push_back(str);
    }
  }
  return texts;
}

TEST(CatalogueGlyphs, TheFontsCoverEveryCharacterOfEveryLanguage) {
  ASSERT_EQ(TTF_Init(), 0) << TTF_GetError();
  const auto texts = every_text();
  for (const char* face : {"game", "game-regular"}) {
    const fs::path file = fs::path(BV_SOURCE_ROOT) / "assets" / "fonts" / (std::string(face) + ".ttf");
    TTF_Font* font = TTF_OpenFont(file.string().c_str(), 32);
    ASSERT_NE(font, nullptr) << file << ": " << TTF_GetError();
    for (const auto& text : texts)
      for (const char32_t cp : code_points(text))
        EXPECT_TRUE(cp != 0xFFFD && TTF_GlyphIsProvided32(font, cp)) << face << " has no glyph U+" << std::hex << static_cast<unsigned>(cp)
                                                                      << " of \"" << text << "\"";
    TTF_CloseFont(font);
  }
  TTF_Quit();
}

}  // namespace
}  // namespace bv::test
