// The cached picture request against a real HTTP server on loopback.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <thread>

#include "catalogue/cache_file_name.h"
#include "catalogue/download.h"
#include "catalogue/held_pictures.h"
#include "catalogue/picture_cache.h"
#include "catalogue/picture_scene.h"
#include "platform/image/image_codec.h"
#include "engine/node.h"

namespace bv::test {
namespace {

namespace fs = std::filesystem;

// Binary mode keeps the bytes unchanged for an exact comparison with what the server sent. A file
// that cannot be opened reads as an empty string.
std::string file_text(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// True only when the tile has a texture of this size and its rect has been resized to the same
// numbers. The pictures in a test differ in size, so the size tells which one landed.
bool shows(const engine::Node& tile, int width, int height) {
  const auto& texture = tile.raw_image->texture;
  return texture && texture->width == width && texture->height == height && tile.rect.size_delta().x == static_cast<float>(width) &&
         tile.rect.size_delta().y == static_cast<float>(height);
}

// Members are destroyed in reverse order, so the server outlives the game and any request the game
// still has under way. Picture a is 3 x 2 and picture b is 5 x 4, which lets shows() tell them
// apart.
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
  // Runs frames until the picture is on the tile, and gives false if that never happens within
  // run_until's limit.
  bool fetched(const std::shared_ptr<engine::Node>& tile, int width, int height) {
    return game.run_until([&] { return shows(*tile, width, height); });
  }
};

TEST_F(PictureCacheTest, StoredPictureIsShownAtOnceWithoutTheNetworkWhileItsAddressStaysTheSame) {
  auto first = game.tile("first");
  Download::GetImage(game.scene(), first, "MainAnimals", server.url("a.png"));
  ASSERT_TRUE(fetched(first, 3, 2));
  // The file name is spelled out here instead of taken from stored(), so a change of naming scheme
  // that would orphan existing caches fails. It is the Base64 of "MainAnimals.png".
  EXPECT_EQ(file_text(game.data() / "Orvane" / "TWFpbkFuaW1hbHMucG5n"), a) << "the bytes as they came, under the Base64 name";
  EXPECT_EQ(file_text(game.data() / "Orvane" / "TWFpbkFuaW1hbHMucG5n.address"), server.url("a.png")) << "its address beside it";

  auto second = game.tile("second");
  Download::GetImage(game.scene(), second, "MainAnimals", server.url("a.png"));
  // No frame has run since the call, so the picture can only have been put on the tile by GetImage
  // itself.
  EXPECT_TRUE(shows(*second, 3, 2)) << "inside the call";
  // Leaves time for an unwanted second request to reach the server before the count is read; the
  // one counted is the first tile's.
  game.run_for(100ms);
  EXPECT_EQ(server.requests("a.png"), 1);
  // The streamed message is evaluated only when the expectation fails, so front() is not reached
  // on an empty list.
  EXPECT_TRUE(game.errors().empty()) << game.errors().front();
}

// Pictures were cached by name for ever: a changed address never reached a device.
TEST_F(PictureCacheTest, AStoredPictureWhoseAddressChangedIsShownThenFetchedAgain) {
  auto tile = game.tile("tile");
  Download::GetImage(game.scene(), tile, "MainAnimals", server.url("a.png"));
  ASSERT_TRUE(fetched(tile, 3, 2));

  auto later = game.tile("later");
  Download::GetImage(game.scene(), later, "MainAnimals", server.url("b.png"));
  // The tile shows 3 x 2 although b.png was asked for: the old picture fills the gap until the 5 x
  // 4 one arrives.
  EXPECT_TRUE(shows(*later, 3, 2)) << "the stored picture at once";
  ASSERT_TRUE(fetched(later, 5, 4)) << "then the new address's";
  EXPECT_EQ(file_text(stored("MainAnimals")), b);
  EXPECT_EQ(file_text(game.data() / "Orvane" / "TWFpbkFuaW1hbHMucG5n.address"), server.url("b.png"));
  auto task_tile = game.tile("again");
  // The picture and its address were both replaced, so a third request with the new address is
  // served from disk and b.png is still fetched only once.
  Download::GetImage(game.scene(), task_tile, "MainAnimals", server.url("b.png"));
  EXPECT_TRUE(shows(*task_tile, 5, 4));
  game.run_for(100ms);
  EXPECT_EQ(server.requests("b.png"), 1);
}

// A cache from before addresses were kept still serves, under its Base64 names.
TEST_F(PictureCacheTest, AStoredPictureWithoutItsAddressIsKeptAndTakesTheAddressAskedWith) {
  fs::create_directories(stored("MainOld").parent_path());
  // Only the picture is written, with no .address file beside it.
  std::ofstream(stored("MainOld"), std::ios::binary) << a;
  auto tile = game.tile("tile");
  // Asks with b's address while a's bytes are stored, so a 3 x 2 result proves the picture came
  // from disk. The address is then recorded without a fetch, which means the next request with it
  // finds a match.
  Download::GetImage(game.scene(), tile, "MainOld", server.url("b.png"));
  EXPECT_TRUE(shows(*tile, 3, 2));
  game.run_for(100ms);
  EXPECT_EQ(server.requests(), 0);
  EXPECT_EQ(file_text(stored("MainOld").string() + ".address"), server.url("b.png"));
}

// A level name of about 187 bytes made a cache name over 255 bytes: never stored, fetched on
// every start.
TEST_F(PictureCacheTest, ALongIdentifierIsStoredUnderAHashedNameAndFoundAgain) {
  // 194 characters plus ".png" make 198 bytes, and Base64 turns every 3 bytes into 4 characters:
  // 264, past the 255 that common file systems allow for a name.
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

// Every later start decoded the whole 4096 x 4096 picture again (4.9 s instead of 0.05 s).
TEST_F(PictureCacheTest, APictureLargerThanItIsShownIsShownAndStoredShrunk) {
  server.put("big.png", png_of(2048, 1024, 90));
  auto tile = game.tile("tile");
  Download::GetImage(game.scene(), tile, "MainBig", server.url("big.png"));
  // The longer side is brought down to the limit and the 2:1 shape is kept, so the height expected
  // is half the width.
  const int side = catalogue::PictureCache::kMaxSide;
  ASSERT_TRUE(fetched(tile, side, side / 2));
  const auto stored_bytes = file_text(stored("MainBig"));
  // Decodes the file itself, because the texture's size alone would not show whether the shrunk
  // picture or the original was stored.
  const auto decoded = platform::make_image_codec()->decode(
      std::span(reinterpret_cast<const std::uint8_t*>(stored_bytes.data()), stored_bytes.size()));
  ASSERT_TRUE(decoded) << decoded.error;
  EXPECT_EQ(decoded.value->width, side) << "stored as it is shown";
  EXPECT_EQ(decoded.value->height, side / 2);
  auto again = game.tile("again");
  Download::GetImage(game.scene(), again, "MainBig", server.url("big.png"));
  EXPECT_TRUE(shows(*again, side, side / 2));
  EXPECT_EQ(server.requests("big.png"), 1);
}

// Pictures on widgets stay within the budget: the least recently shown go first, and a picture
// whose widget is gone no longer counts.
TEST(HeldPictures, TheLeastRecentlyShownGoFirstWhenTheBudgetWouldBeExceeded) {
  PictureScene game;
  const auto picture = [](int side) {
    return std::make_shared<const engine::Bitmap>(engine::Bitmap{side, side, std::vector<std::uint8_t>(static_cast<std::size_t>(side * side * 4)), true});
  };
  // Room for exactly three 100 x 100 pictures at 4 bytes a pixel: 120,000 bytes. A fourth would
  // make 160,000, so showing it takes the texture off tile 0.
  catalogue::HeldPictures held(3 * 100 * 100 * 4);
  std::vector<std::shared_ptr<engine::Node>> tiles;
  for (int i = 0; i < 4; ++i) {
    tiles.push_back(game.tile(std::string("t").append(std::to_string(i))));
    held.show(tiles.back(), picture(100));
  }
  EXPECT_EQ(tiles[0]->raw_image->texture, nullptr) << "the oldest went";
  for (int i = 1; i < 4; ++i) EXPECT_NE(tiles[i]->raw_image->texture, nullptr) << i;
  EXPECT_EQ(held.held_bytes(), 3u * 100 * 100 * 4);

  tiles[1]->raw_image->texture = PictureScene::placeholder();  // shows something else by now
  // The vector still owns this tile, so its bytes must stop counting on destruction and not only
  // once the node is freed. With tile 1 showing another texture, just tile 3's 40,000 bytes
  // remain.
  tiles[2]->destroy();
  game.frames(1);
  EXPECT_EQ(held.held_bytes(), 100u * 100 * 4);
  // Two more pictures bring the total from 40,000 to 120,000 bytes. That equals the budget without
  // exceeding it, so tile 3 keeps its texture.
  held.show(tiles[0], picture(100));
  held.show(tiles[1], picture(100));
  EXPECT_NE(tiles[3]->raw_image->texture, nullptr) << "room for three again";
  // 200 x 200 x 4 is 160,000 bytes, which no eviction can fit into 120,000. The others are dropped
  // and the new picture is shown regardless.
  held.show(tiles[0], picture(200));  // over the whole budget on its own: every other one goes
  EXPECT_EQ(tiles[3]->raw_image->texture, nullptr);
  EXPECT_EQ(tiles[1]->raw_image->texture, nullptr);
  EXPECT_NE(tiles[0]->raw_image->texture, nullptr) << "the newest is always shown";
}

TEST_F(PictureCacheTest, AnswerThatIsNoPictureIsNotStoredAndIsAskedForAgain) {
  server.put("gone.png", "<html><body>Not Found</body></html>", 404, "text/html");
  auto tile = game.tile("tile");
  for (int attempt = 1; attempt <= 2; ++attempt) {
    Download::GetImage(game.scene(), tile, "SubGone", server.url("gone.png"));
    // The error count is cumulative, so attempt 2 waits for a second line. The matching request
    // count shows that a failure is not remembered: the server is asked each time.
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
  // Read straight after the call with no frame in between: the failed decode is logged and the
  // file removed inside GetImage. This request leaves the tile as it was, and the next one does
  // the fetching.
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
  // A slash in the name would be taken as a folder separator, so the file has "_" in its place;
  // the rest of the Base64 text is unchanged.
  EXPECT_TRUE(fs::is_regular_file(game.data() / "Orvane" / "TWFpblF1aXo_LnBuZw=="));

  auto again = game.tile("again");
  Download::GetImage(game.scene(), again, "MainQuiz?", server.url("a.png"));
  EXPECT_TRUE(shows(*again, 3, 2));
  EXPECT_EQ(server.requests("a.png"), 1);
}

TEST_F(PictureCacheTest, WithoutAWidgetThePictureIsStoredForLater) {
  Download::GetImage(game.scene(), {}, "PlayArea_cat", server.url("b.png"));
  // With no widget to watch, the appearance of the file is the sign that the request has finished.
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
  // Asked for last, after the three without a widget, so being shown first cannot come from its
  // place in the order.
  auto question = game.tile("question");
  Download::GetImage(game.scene(), question, "Shown", server.url("b.png"));
  game.frames(1);
  // Every answer is in before the next frame takes them.
  const auto deadline = std::chrono::steady_clock::now() + 5s;
  while (server.requests() < 4 && std::chrono::steady_clock::now() < deadline) std::this_thread::sleep_for(1ms);
  // The server's count tells that the requests arrived, not that their answers are back, so this
  // allows time for the answers. No frames run meanwhile, and the answers pile up.
  std::this_thread::sleep_for(200ms);
  const auto stored_ahead = [&] {
    return std::count_if(ahead.begin(), ahead.end(), [&](const std::string& id) { return fs::exists(stored(id)); });
  };
  game.frames(1);
  EXPECT_TRUE(shows(*question, 5, 4)) << "the shown picture is not held back";
  // The frame above has already stored the first picture, so the count is checked before each
  // further frame: 1, then 2, then 3.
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
    // Each address gets an identifier of its own, so no case can find something left by an earlier
    // one.
    Download::GetImage(game.scene(), tile, "Main" + address, address);
    ASSERT_TRUE(game.run_until([&] { return game.errors_with("LeaderBoard User : cannot fetch \"" + address + "\": ") == 1; }));
    // The total across all addresses rises by exactly one per round, which rules out a second
    // error line for the same request.
    EXPECT_EQ(game.errors_with("LeaderBoard User : "), ++failures);
    EXPECT_FALSE(fs::exists(stored("Main" + address)));
  }
  EXPECT_EQ(tile->raw_image->texture, PictureScene::placeholder());
}

TEST_F(PictureCacheTest, TileDestroyedBeforeItsAnswerIsLeftAloneAndThePictureStillStored) {
  // The 300 ms delay keeps the answer away until the tile has been destroyed and freed.
  server.put("slow.png", a, 200, "image/png", 300ms);
  std::weak_ptr<engine::Node> gone;
  {
    auto tile = game.tile("tile");
    gone = tile;
    Download::GetImage(game.scene(), tile, "SubSlow", server.url("slow.png"));
    tile->destroy();
  }
  game.frames(1);
  // An expired pointer shows that the pending request does not keep the tile alive, so the answer
  // has to cope with a missing one.
  ASSERT_TRUE(gone.expired()) << "the tile is freed while its request is in flight";

  ASSERT_TRUE(game.run_until([&] { return fs::exists(stored("SubSlow")); }));
  // Two further frames give any late use of the freed tile a chance to show up as an error.
  game.frames(2);
  EXPECT_TRUE(game.errors().empty()) << game.errors().front();
}

// Uses a scene built without the download service, so it cannot share the fixture, whose scene is
// default-built. The request must end in one logged error, with no traffic and the placeholder
// still in place.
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
