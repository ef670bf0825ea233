// The cached picture request against a real HTTP server on loopback.
#include <gtest/gtest.h>

#include <fstream>

#include "catalogue/cache_file_name.h"
#include "catalogue/download.h"
#include "catalogue/picture_scene.h"
#include "engine/node.h"

namespace bv::test {
namespace {

namespace fs = std::filesystem;

std::string file_text(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

bool shows(const engine::Node& tile, int width, int height) {
  const auto& texture = tile.raw_image->texture;
  return texture && texture->width == width && texture->height == height && tile.rect.size_delta().x == static_cast<float>(width) &&
         tile.rect.size_delta().y == static_cast<float>(height);
}

struct PictureCacheTest : ::testing::Test {
  PictureServer server;
  PictureScene game;
  const std::string a = png_of(3, 2, 200);
  const std::string b = png_of(5, 4, 40);

  PictureCacheTest() {
    server.put("a.png", a);
    server.put("b.png", b);
  }
  fs::path stored(const std::string& identifier) const { return catalogue::cache_file(game.data(), identifier); }
  bool fetched(const std::shared_ptr<engine::Node>& tile, int width, int height) {
    return game.run_until([&] { return shows(*tile, width, height); });
  }
};

TEST_F(PictureCacheTest, StoredPictureIsShownAtOnceWithoutTheNetworkWhileItsAddressStaysTheSame) {
  auto first = game.tile("first");
  Download::GetImage(game.scene(), first, "MainAnimals", server.url("a.png"));
  ASSERT_TRUE(fetched(first, 3, 2));
  EXPECT_EQ(file_text(game.data() / "Orvane" / "TWFpbkFuaW1hbHMucG5n"), a) << "the bytes as they came, under the Base64 name";
  EXPECT_EQ(file_text(game.data() / "Orvane" / "TWFpbkFuaW1hbHMucG5n.address"), server.url("a.png")) << "its address beside it";

  auto second = game.tile("second");
  Download::GetImage(game.scene(), second, "MainAnimals", server.url("a.png"));
  EXPECT_TRUE(shows(*second, 3, 2)) << "inside the call";
  game.run_for(100ms);
  EXPECT_EQ(server.requests("a.png"), 1);
  EXPECT_TRUE(game.errors().empty()) << game.errors().front();
}

// Pictures were cached by name for ever: a changed address never reached a device.
TEST_F(PictureCacheTest, AStoredPictureWhoseAddressChangedIsShownThenFetchedAgain) {
  auto tile = game.tile("tile");
  Download::GetImage(game.scene(), tile, "MainAnimals", server.url("a.png"));
  ASSERT_TRUE(fetched(tile, 3, 2));

  auto later = game.tile("later");
  Download::GetImage(game.scene(), later, "MainAnimals", server.url("b.png"));
  EXPECT_TRUE(shows(*later, 3, 2)) << "the stored picture at once";
  ASSERT_TRUE(fetched(later, 5, 4)) << "then the new address's";
  EXPECT_EQ(file_text(stored("MainAnimals")), b);
  EXPECT_EQ(file_text(game.data() / "Orvane" / "TWFpbkFuaW1hbHMucG5n.address"), server.url("b.png"));
  auto task_tile = game.tile("again");
  Download::GetImage(game.scene(), task_tile, "MainAnimals", server.url("b.png"));
  EXPECT_TRUE(shows(*task_tile, 5, 4));
  game.run_for(100ms);
  EXPECT_EQ(server.requests("b.png"), 1);
}

// A cache from before addresses were kept still serves, under its Base64 names.
TEST_F(PictureCacheTest, AStoredPictureWithoutItsAddressIsKeptAndTakesTheAddressAskedWith) {
  fs::create_directories(stored("MainOld").parent_path());
  std::ofstream(stored("MainOld"), std::ios::binary) << a;
  auto tile = game.tile("tile");
  Download::GetImage(game.scene(), tile, "MainOld", server.url("b.png"));
  EXPECT_TRUE(shows(*tile, 3, 2));
  game.run_for(100ms);
  EXPECT_EQ(server.requests(), 0);
  EXPECT_EQ(file_text(stored("MainOld").string() + ".address"), server.url("b.png"));
}

// A level name of about 187 bytes made a cache name over 255 bytes: never stored, fetched on
// every start.
TEST_F(PictureCacheTest, ALongIdentifierIsStoredUnderAHashedNameAndFoundAgain) {
  const std::string identifier = "Main" + std::string(190, 'x');
  auto tile = game.tile("tile");
  Download::GetImage(game.scene(), tile, identifier, server.url("a.png"));
  ASSERT_TRUE(fetched(tile, 3, 2));
  EXPECT_TRUE(fs::is_regular_file(stored(identifier)));
  auto again = game.tile("again");
  Download::GetImage(game.scene(), again, identifier, server.url("a.png"));
  EXPECT_TRUE(shows(*again, 3, 2));
  EXPECT_EQ(server.requests("a.png"), 1);
  EXPECT_TRUE(game.errors().empty()) << game.errors().front();
}

TEST_F(PictureCacheTest, AnswerThatIsNoPictureIsNotStoredAndIsAskedForAgain) {
  server.put("gone.png", "<html><body>Not Found</body></html>", 404, "text/html");
  auto tile = game.tile("tile");
  for (int attempt = 1; attempt <= 2; ++attempt) {
    Download::GetImage(game.scene(), tile, "SubGone", server.url("gone.png"));
    ASSERT_TRUE(game.run_until([&] { return game.errors_with("LeaderBoard User : ") == attempt; }));
    EXPECT_EQ(server.requests("gone.png"), attempt);
  }
  EXPECT_EQ(game.errors_with("sent no picture"), 2);
  EXPECT_FALSE(fs::exists(stored("SubGone")));
  EXPECT_EQ(tile->raw_image->texture, PictureScene::placeholder()) << "the widget keeps what it showed";
}

TEST_F(PictureCacheTest, StoredFileThatNoLongerDecodesIsRemovedAndFetchedByTheNextRequest) {
  fs::create_directories(stored("MainBroken").parent_path());
  std::ofstream(stored("MainBroken")) << "half a picture";
  auto tile = game.tile("tile");

  Download::GetImage(game.scene(), tile, "MainBroken", server.url("a.png"));
  EXPECT_EQ(game.errors_with("LeaderBoard User : "), 1);
  EXPECT_FALSE(fs::exists(stored("MainBroken")));
  EXPECT_EQ(tile->raw_image->texture, PictureScene::placeholder());
  EXPECT_EQ(server.requests("a.png"), 0);

  Download::GetImage(game.scene(), tile, "MainBroken", server.url("a.png"));
  ASSERT_TRUE(fetched(tile, 3, 2));
  EXPECT_EQ(file_text(stored("MainBroken")), a);
  EXPECT_EQ(server.requests("a.png"), 1);
}

TEST_F(PictureCacheTest, IdentifierWhoseBase64HasASlashIsStoredAndFoundAgain) {
  // "MainQuiz?.png" is "TWFpblF1aXo/LnBuZw==" in Base64.
  auto tile = game.tile("tile");
  Download::GetImage(game.scene(), tile, "MainQuiz?", server.url("a.png"));
  ASSERT_TRUE(fetched(tile, 3, 2));
  EXPECT_TRUE(fs::is_regular_file(game.data() / "Orvane" / "TWFpblF1aXo_LnBuZw=="));

  auto again = game.tile("again");
  Download::GetImage(game.scene(), again, "MainQuiz?", server.url("a.png"));
  EXPECT_TRUE(shows(*again, 3, 2));
  EXPECT_EQ(server.requests("a.png"), 1);
}

TEST_F(PictureCacheTest, WithoutAWidgetThePictureIsStoredForLater) {
  Download::GetImage(game.scene(), {}, "PlayArea_cat", server.url("b.png"));
  ASSERT_TRUE(game.run_until([&] { return fs::exists(stored("PlayArea_cat")); }));
  EXPECT_EQ(file_text(stored("PlayArea_cat")), b);

  auto question = game.tile("question");
  Download::GetImage(game.scene(), question, "PlayArea_cat", server.url("b.png"));
  EXPECT_TRUE(shows(*question, 5, 4));
  EXPECT_EQ(server.requests("b.png"), 1);
}

TEST_F(PictureCacheTest, AddressThatIsEmptyOrNoWebAddressIsLoggedAndShowsNothing) {
  const std::vector<std::string> addresses = {"", "not a web address", "http://", "file:///etc/hostname", "ftp://127.0.0.1:9/a.png"};
  auto tile = game.tile("tile");
  int failures = 0;
  for (const std::string& address : addresses) {
    SCOPED_TRACE(address);
    Download::GetImage(game.scene(), tile, "Main" + address, address);
    ASSERT_TRUE(game.run_until([&] { return game.errors_with("LeaderBoard User : cannot fetch \"" + address + "\": ") == 1; }));
    EXPECT_EQ(game.errors_with("LeaderBoard User : "), ++failures);
    EXPECT_FALSE(fs::exists(stored("Main" + address)));
  }
  EXPECT_EQ(tile->raw_image->texture, PictureScene::placeholder());
}

TEST_F(PictureCacheTest, TileDestroyedBeforeItsAnswerIsLeftAloneAndThePictureStillStored) {
  server.put("slow.png", a, 200, "image/png", 300ms);
  std::weak_ptr<engine::Node> gone;
  {
    auto tile = game.tile("tile");
    gone = tile;
    Download::GetImage(game.scene(), tile, "SubSlow", server.url("slow.png"));
    tile->destroy();
  }
  game.frames(1);
  ASSERT_TRUE(gone.expired()) << "the tile is freed while its request is in flight";

  ASSERT_TRUE(game.run_until([&] { return fs::exists(stored("SubSlow")); }));
  game.frames(2);
  EXPECT_TRUE(game.errors().empty()) << game.errors().front();
}

TEST(PictureCacheWithoutService, RequestIsLoggedAndDoesNothing) {
  PictureServer server;
  server.put("a.png", png_of(3, 2, 200));
  PictureScene game(/*with_download=*/false);
  auto tile = game.tile("tile");

  Download::GetImage(game.scene(), tile, "MainAnimals", server.url("a.png"));
  game.run_for(100ms);
  EXPECT_EQ(game.errors_with("LeaderBoard User : no picture service"), 1);
  EXPECT_EQ(server.requests(), 0);
  EXPECT_EQ(tile->raw_image->texture, PictureScene::placeholder());
}

}  // namespace
}  // namespace bv::test
