// The cache's file names, the text conversions, the distinct random numbers and the two
// readers of pictures stored earlier.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <set>
#include <stdexcept>

#include "catalogue/cache_file_name.h"
#include "catalogue/download.h"
#include "catalogue/picture_scene.h"
#include "engine/prefs.h"
#include "engine/node.h"
#include "service/pp_manager.h"

namespace bv::test {
namespace {

// The ".png" is encoded together with the identifier, so the name on disk has no visible extension
// and an empty identifier still gives a name. A "/" left in the Base64 would split the name into a
// folder and a file.
TEST(CacheFileName, IsTheBase64OfTheIdentifierWithPngAndNoSlash) {
  const struct {
    const char* identifier;
    const char* name;
  } cases[] = {
      {"MainAnimals", "TWFpbkFuaW1hbHMucG5n"},
      {"Sub\u00e9t\u00e9", "U3Viw6l0w6kucG5n"},        // UTF-8 bytes
      {"PlayArea_Ok?", "UGxheUFyZWFfT2s_LnBuZw=="},   // "/" written as "_"
      {"", "LnBuZw=="},
  };
  for (const auto& c : cases) EXPECT_EQ(catalogue::cache_file_name(c.identifier), c.name) << c.identifier;
  EXPECT_EQ(catalogue::cache_file("/d", "MainAnimals"), std::filesystem::path("/d/Orvane/TWFpbkFuaW1hbHMucG5n"));
}

TEST(CacheFileName, ANameOver200BytesIsAHashOfTheIdentifier) {
  // Base64 turns every 3 bytes into 4 characters: 146 + 4 = 150 bytes give exactly 200. One more
  // byte makes 151, which pads out to 204 and goes over the limit.
  const std::string longest(146, 'x');  // with ".png", 150 bytes: a Base64 name of 200
  EXPECT_EQ(catalogue::cache_file_name(longest).size(), 200u);
  EXPECT_EQ(catalogue::cache_file_name(longest).front(), 'e') << "still Base64";
  const std::string one(147, 'x');
  const std::string other = std::string(146, 'x') + "y";
  const std::string hashed = catalogue::cache_file_name(one);
  // A "~" and 32 hexadecimal digits. The "~" is not a Base64 character, so a hashed name cannot
  // equal an encoded one.
  EXPECT_EQ(hashed.size(), 33u);
  EXPECT_EQ(hashed.front(), '~');
  EXPECT_EQ(hashed.find_first_not_of("0123456789abcdef", 1), std::string::npos) << hashed;
  EXPECT_EQ(catalogue::cache_file_name(one), hashed) << "the same name every time";
  // The two identifiers differ in their last character alone, so the hash has to cover the whole
  // text and not just a leading part.
  EXPECT_NE(catalogue::cache_file_name(other), hashed);
  EXPECT_NE(catalogue::cache_file_name(std::string(1000, 'x')), hashed);
}

TEST(TextConversions, Base64AndSevenBitAscii) {
  EXPECT_EQ(Download::Base64Encode("h\u00e9!"), "aMOpIQ==");
  EXPECT_EQ(Download::Base64Decode("aMOpIQ=="), "h\u00e9!");
  EXPECT_EQ(Download::Base64Decode("QUJD"), "ABC");
  EXPECT_EQ(Download::Base64Decode(""), "");
  // In turn: a length that is no multiple of four, padding in the middle, a character outside the
  // alphabet, and nothing but padding. These give nullopt, whereas the empty text above decodes to
  // an empty string.
  for (const char* broken : {"QUJ", "QU=D", "QU!D", "===="}) EXPECT_EQ(Download::Base64Decode(broken), std::nullopt) << broken;

  // One "?" per character outside ASCII, however many bytes it takes (and per stray byte).
  const auto bytes = Download::StrToByteArray("A\u00e9\U0001F600z\xff");
  EXPECT_EQ(std::string(bytes.begin(), bytes.end()), "A??z?");
  const std::vector<std::uint8_t> high = {'O', 'K', 0xC3, 0xA9, 0x7F};
  // This direction works byte by byte, so the two bytes of one accented letter become two question
  // marks, while 0x7F is still ASCII and stays.
  EXPECT_EQ(Download::ByteArrayToStr(high), "OK??\x7f");
}

TEST(UniqueRandomNumbers, AscendingWhenTheRangeIsExactOtherwiseDistinctDrawsInRange) {
  // The upper bound is exclusive: 0 to 3 offers just 0, 1 and 2, too few for four numbers, while 5
  // to 8 offers exactly the three asked for and returns them in order.
  const struct {
    int min, max, howMany;
    std::vector<int> exactly;  // empty: any distinct numbers in range
    const char* error;
  } cases[] = {
      {0, 3, 4, {}, "Range 0-3 is too small to have 4 unique random numbers."},
      {5, 8, 3, {5, 6, 7}, nullptr},
      {0, 10, 10, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9}, nullptr},
      {-20, 30, 25, {}, nullptr},
  };
  PictureScene game;
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.min) + ".." + std::to_string(c.max) + " x" + std::to_string(c.howMany));
    if (c.error) {
      // Caught by hand because the message is compared as well as the type; ADD_FAILURE reports a
      // call that returns normally.
      try {
        (void)Download::uniqueRandomNumbers(game.scene(), c.min, c.max, c.howMany);
        ADD_FAILURE() << "no error";
      } catch (const std::invalid_argument& e) {
        EXPECT_STREQ(e.what(), c.error);
      }
      continue;
    }
    const std::vector<int> got = Download::uniqueRandomNumbers(game.scene(), c.min, c.max, c.howMany);
    if (!c.exactly.empty()) {
      EXPECT_EQ(got, c.exactly);
      continue;
    }
    ASSERT_EQ(got.size(), static_cast<std::size_t>(c.howMany));
    // A set drops duplicates, so equal sizes mean that no number was drawn twice.
    EXPECT_EQ(std::set<int>(got.begin(), got.end()).size(), got.size()) << "distinct";
    EXPECT_TRUE(std::all_of(got.begin(), got.end(), [&](int v) { return v >= c.min && v < c.max; }));
  }
}

TEST(StoredPictures, FolderAndNameWithPngAndPreferenceStoreText) {
  PictureScene game;
  std::filesystem::create_directories(game.data() / "main_levels");
  // The temporary stream is closed at the end of this statement, so the picture is complete on
  // disk before GetImage reads it. The caller passes the name without ".png".
  std::ofstream(game.data() / "main_levels" / "animals.png", std::ios::binary) << png_of(4, 3, 90);
  const engine::Texture picture = Download::GetImage(game.scene(), "main_levels", "animals");
  ASSERT_TRUE(picture);
  EXPECT_EQ(picture->width, 4);
  EXPECT_EQ(Download::GetImage(game.scene(), "main_levels", "birds"), nullptr);

  auto prefs = std::make_shared<engine::Prefs>(":memory:", game.scene().log());
  game.scene().services().put<engine::Prefs>(prefs);
  auto store = engine::Node::make("store");
  store->add_controller(std::make_unique<PPManager>());
  game.scene().root().add(store);
  PPManager::Set_API_DATA_ImageData(game.scene(), "cat", "AAEC/w==");
  // The store holds Base64 text and the reader decodes it. The sample includes a zero byte and
  // 255, and an unknown key gives nullopt instead of an empty list.
  EXPECT_EQ(Download::GetByteArray(game.scene(), "cat"), (std::vector<std::uint8_t>{0, 1, 2, 255}));
  EXPECT_EQ(Download::GetByteArray(game.scene(), "dog"), std::nullopt);
}

}  // namespace
}  // namespace bv::test
