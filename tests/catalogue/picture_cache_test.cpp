// The cached picture request against a real HTTP server on loopback.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <thread>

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

TEST_F(PictureCacheTest, StoredPictureIsShownAtOnceWithoutTheNetworkWhateverAddressComesWithIt) {
  // Two main levels of the same name: the first one's picture is fetched and stored.
  auto first = game.tile("first");
  Download::GetImage(game.scene(), first, "MainAnimals", server.url("a.png"));
  ASSERT_TRUE(fetched(first, 3, 2));
  EXPECT_EQ(file_text(game.data() / "Orvane" / "TWFpbkFuaW1hbHMucG5n"), a) << "the bytes as they came, under the Base64 name";

  // The second one names another address: it shows the stored picture inside the call.
  auto second = game.tile("second");
  Download::GetImage(game.scene(), second, "MainAnimals", server.url("b.png"));
  EXPECT_TRUE(shows(*second, 3, 2));
  game.run_for(100ms);
  EXPECT_EQ(server.requests("a.png"), 1);
  EXPECT_EQ(server.requests("b.png"), 0);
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

TEST_F(PictureCacheTest, PicturesFetchedAheadAndAnsweredTogetherAreStoredOneAFrameAShownOneAtOnce) {
  const std::vector<std::string> ahead = {"Ahead_1", "Ahead_2", "Ahead_3"};
  for (const auto& id : ahead) Download::GetImage(game.scene(), {}, id, server.url("a.png"));
  auto question = game.tile("question");
  Download::GetImage(game.scene(), question, "Shown", server.url("b.png"));
  game.frames(1);
  // Every answer is in before the next frame takes them.
  const auto deadline = std::chrono::steady_clock::now() + 5s;
  while (server.requests() < 4 && std::chrono::steady_clock::now() < deadline) std::this_thread::sleep_for(1ms);
  std::this_thread::sleep_for(200ms);
  const auto stored_ahead = [&] {
    return std::count_if(ahead.begin(), ahead.end(), [&](const std::string& id) { return fs::exists(stored(id)); });
  };
  game.frames(1);
  EXPECT_TRUE(shows(*question, 5, 4)) << "the shown picture is not held back";
  for (long frame = 1; frame <= 3; ++frame) {
    EXPECT_EQ(stored_ahead(), frame) << "one a frame";
    game.frames(1);
  }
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
