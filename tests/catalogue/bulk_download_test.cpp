// The bulk pre-download of a resource manifest against a real HTTP server on loopback.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "catalogue/download.h"
#include "catalogue/picture_scene.h"
#include "session/session.h"
#include "shell/internet_check.h"

namespace bv::test {
namespace {

namespace fs = std::filesystem;

// Members are destroyed in reverse order: the connection goes before the counter its callback
// raises, and the server outlives the scene that sends it requests.
struct BulkDownloadTest : ::testing::Test {
  PictureServer server;
  PictureScene game;
  int raised = 0;
  engine::Connection done;

  // Downloads wait for connectivity, so it is switched on here for every test; the last test
  // switches it off again to see the waiting.
  BulkDownloadTest() {
    InternetCheck::KeepInternet(game.scene(), true);
    done = Download::DownloadSucess(game.scene()).attach([this] { ++raised; });
  }
  std::int32_t counter() { return Download::downloadCounter(game.scene()); }

  // A folder of `count` pictures served as <folder>/<i>.png, as the manifest lists one.
  nlohmann::json folder(const std::string& name, int count, const char* addresses = "url") {
    // The key for the addresses is a parameter because the manifest's main category lists them
    // under "path" while the sub categories and cards use "url".
    nlohmann::json urls = nlohmann::json::array(), names = nlohmann::json::array();
    for (int i = 0; i < count; ++i) {
      const std::string file = name + "/" + std::to_string(i) + ".png";
      server.put(file, png_of(1, 1, static_cast<std::uint8_t>(i)));
      urls.push_back(server.url(file));
      names.push_back(std::to_string(i) + ".png");
    }
    return {{"folderName", name}, {addresses, urls}, {"imageName", names}};
  }
  // Going through folder() also puts the pictures on the server, so the addresses returned here
  // can be fetched.
  std::vector<std::string> urls(const std::string& name, int count) {
    return folder(name, count)["url"].get<std::vector<std::string>>();
  }
  std::vector<std::string> names(int count) {
    std::vector<std::string> out;
    for (int i = 0; i < count; ++i) out.push_back(std::to_string(i) + ".png");
    return out;
  }
};

TEST_F(BulkDownloadTest, FirstListEndingAtExactlyFifteenStartsTheOtherFoldersOnce) {
  // The second phase hangs on the counter being exactly 15 when the first list ends, so the
  // neighbours 14 and 16 must both leave the other folders alone.
  for (const int first : {14, 15, 16}) {
    SCOPED_TRACE(first);
    Download::KeepDownloadCounter(game.scene(), 0);
    // Each pass has its own prefix, so the requests and files of an earlier pass cannot be taken
    // for those of this one.
    const std::string run = "run" + std::to_string(first);
    const nlohmann::json manifest = {
        {"mainCategory", folder(run + "main", first, "path")},
        {"subCategory", {folder(run + "sub1", 2), folder(run + "sub2", 1)}},
        {"openCard", {folder(run + "cards", 2)}},
        {"cardObject", nlohmann::json::array()},
        {"background", {{"folderName", "background"}, {"path", nlohmann::json::array()}, {"imageName", nlohmann::json::array()}}},
    };
    server.put(run + ".json", manifest.dump(), 200, "application/json");

    Download::GetAllResources(game.scene(), server.url(run + ".json"));
    ASSERT_TRUE(game.run_until([&] { return counter() == first; }));
    const bool second_phase = first == 15;
    if (second_phase) {
      // The later folders hold 2 + 1 + 2 = 5 pictures, so the counter goes from 15 to 20.
      ASSERT_TRUE(game.run_until([&] { return counter() == first + 5; }));
    }
    // Gives a wrongly started or repeated download time to show up; without this wait the checks
    // for 14 and 16 could pass too early.
    game.run_for(150ms);

    EXPECT_EQ(counter(), second_phase ? first + 5 : first);
    EXPECT_TRUE(fs::is_regular_file(game.data() / (run + "main") / "0.png"));
    for (const char* later : {"sub1/1.png", "sub2/0.png", "cards/1.png"}) {
      EXPECT_EQ(server.requests(run + later), second_phase ? 1 : 0) << later;
      EXPECT_EQ(fs::is_regular_file(game.data() / (run + later)), second_phase) << later;
    }
  }
  EXPECT_EQ(raised, 0);
  EXPECT_TRUE(game.errors().empty()) << game.errors().front();
}

TEST_F(BulkDownloadTest, DownloadSucessIsRaisedASecondAfterEachListThatEndsAtSixHundredOrMore) {
  // Lists hold ten pictures each: 589 ends at 599 and raises nothing, 590 ends at exactly 600 and
  // raises once, and 700 with two lists raises once for each of them.
  const struct {
    std::int32_t before;
    int lists;
    int raised;
  } cases[] = {{589, 1, 0}, {590, 1, 1}, {700, 2, 2}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.before);
    Download::KeepDownloadCounter(game.scene(), c.before);
    raised = 0;
    for (int list = 0; list < c.lists; ++list) {
      const std::string name = "at" + std::to_string(c.before) + "_" + std::to_string(list);
      Download::DownLoadImg(game.scene(), urls(name, 10), name, names(10));
    }
    ASSERT_TRUE(game.run_until([&] { return counter() == c.before + 10 * c.lists; }));
    // The counter is already at its final value here, yet the event must still be pending; the 70
    // frames that follow carry the scene past the delay.
    EXPECT_EQ(raised, 0) << "not before a second has passed";
    game.frames(70);
    EXPECT_EQ(raised, c.raised);
  }
}

TEST_F(BulkDownloadTest, NamesThatWouldLeaveTheDataFolderAreRefusedAndCounted) {
  server.put("x.png", png_of(1, 1, 1));
  const struct {
    const char* folder;
    const char* name;
  } refused[] = {
      {"..", "escape.png"}, {"pics", "../escape.png"}, {"/tmp", "escape.png"}, {"pics", "/escape.png"}, {"", "escape.png"},
      {"pics", ""},         {"a/b", "escape.png"},     {"pics", "a\\b.png"},   {".", "escape.png"},  {"pics", ".."},
  };
  for (const auto& r : refused) Download::DownLoadImg(game.scene(), {server.url("x.png")}, r.folder, {r.name});
  Download::DownLoadImg(game.scene(), {server.url("x.png"), server.url("x.png")}, "pics", {"kept.png"});  // the second has no name
  // A refused picture still counts: ten from the table plus the two of the last list make 12.
  // Eleven of those are refusals, the nameless second picture included, and the single request
  // shows that a refusal comes before any fetch.
  ASSERT_TRUE(game.run_until([&] { return counter() == 12; }));

  EXPECT_EQ(game.errors_with(" :-> refused"), 11);
  EXPECT_EQ(server.requests("x.png"), 1);
  EXPECT_TRUE(fs::is_regular_file(game.data() / "pics" / "kept.png"));
  // Walks the wider folder around the data folder, so a picture written beside it is found as
  // well.
  for (const auto& entry : fs::recursive_directory_iterator(game.outside())) {
    EXPECT_TRUE(entry.path().string().starts_with(game.data().string())) << entry.path();
  }
}

TEST_F(BulkDownloadTest, WaitsForConnectivityAndLogsAManifestThatDoesNotDecode) {
  server.put("broken.json", "{\"mainCategory\": [", 200, "application/json");
  InternetCheck::KeepInternet(game.scene(), false);
  Download::GetAllResources(game.scene(), server.url("broken.json"));
  game.run_for(150ms);
  EXPECT_EQ(server.requests("broken.json"), 0);

  InternetCheck::KeepInternet(game.scene(), true);
  // Waits for the logged error and not for the request, because the decoding fails after the
  // answer has arrived. GetAllResources was called once, while offline, and carries on by itself
  // when connectivity returns.
  ASSERT_TRUE(game.run_until([&] { return game.errors_with("GetAllResources : ") == 1; }));
  EXPECT_EQ(server.requests("broken.json"), 1);
  EXPECT_EQ(Download::Instance(game.scene())->wrapper, std::nullopt);
}

}  // namespace
}  // namespace bv::test
