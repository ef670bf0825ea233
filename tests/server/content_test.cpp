/*
 * Checks content packs from loading to serving. The loader collects problems in a list, and the
 * tests compare that list for a broken pack and expect it empty for the bundled one. A service
 * given the broken pack must refuse to start. The remaining tests start a service and ask it over
 * HTTP for questions, pictures and the resource manifest, checking both what is sent and what must
 * stay unsent.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "server/content_loader.h"
#include "server/service_harness.h"
#include "service/protocol/codec.h"
#include "service/protocol/records.h"

namespace bv::test {
namespace {

// One load reports the problems of several files: unreadable JSON in one and the absence of
// another do not hide the rest.
TEST(ContentCheck, ReportsEveryProblemOfABrokenPackWithItsPlace) {
  const server::ContentLoad load = server::load_content(fixture("broken"));
  std::vector<std::string> texts;
  for (const auto& p : load.problems) texts.push_back(p.text());
  const std::vector<std::string> expected_starts = {
      "pack.json: main_levels[3]: ",
      "levels/01_a.json: sub_levels[0].questions[0].correct_ans: \"v\" matches no option",
      "levels/01_a.json: sub_levels[1].sub_level_id: duplicate sub_level_id 11",
      "levels/01_a.json: sub_levels[1].image: picture \"tiles/nope.png\" not found",
      "levels/01_a.json: sub_levels[1].questions[0].que_id: duplicate que_id 2",
      "levels/01_a.json: sub_levels[2].questions[0].picture: main level 1 takes text questions only",
      "levels/02_b.json: bad JSON",
      "levels/missing.json: file not found",
  };
  // The counts must match before the loop indexes both lists. Only the start of each text is
  // compared, which leaves the wording after it free.
  ASSERT_EQ(texts.size(), expected_starts.size()) << ::testing::PrintToString(texts);
  for (std::size_t i = 0; i < texts.size(); ++i) EXPECT_TRUE(texts[i].starts_with(expected_starts[i])) << texts[i];
}

TEST(ContentCheck, ServiceRefusesToStartOnAnUnsoundPack) {
  TempDir dir;
  ServiceHarness harness(dir.path());
  // The directory has to be set before start(), which is where the pack is loaded and refused.
  harness.settings.content_dir = fixture("broken");
  try {
    harness.start();
    // FAIL() records the failure and returns instead of throwing, so the handler below sees only
    // what start() threw.
    FAIL() << "started on a broken pack";
  } catch (const std::runtime_error& e) {
    EXPECT_NE(std::string(e.what()).find("matches no option"), std::string::npos) << e.what();
  }
}

TEST(ContentCheck, TheBundledPackIsSound) {
  const auto dir = std::filesystem::path(BV_SOURCE_ROOT) / "content";
  // A source tree without a pack skips the test, while a pack that is present but has no main
  // levels fails at the end.
  if (!std::filesystem::exists(dir / "pack.json")) GTEST_SKIP() << "no bundled content pack yet";
  const server::ContentLoad load = server::load_content(dir);
  std::string all;
  for (const auto& p : load.problems) all += p.text() + "\n";
  EXPECT_TRUE(load.problems.empty()) << all;
  EXPECT_FALSE(load.pack.main_levels().empty());
}

// Loading the pack directly first proves that the fields are really read; their absence from an
// answer alone would not show that. The search of the answer then covers the key licence and the
// text of the source.
TEST(ContentCheck, ASourceAndLicenceAreReadButNeverSent) {
  const auto pack = server::load_sound_content(std::filesystem::path(BV_SERVER_FIXTURES) / "pack");
  const auto& q = pack.main_levels().at(0).sub_levels.at(0).questions.at(0);
  EXPECT_EQ(q.source, "wordnet-base@1:3.0-37");
  EXPECT_EQ(q.licence, "WordNet");
  TempDir dir;
  ServiceHarness harness{dir.path()};
  harness.start();
  Player player(*harness.service);
  player.login("device-source");
  const Answer answer = player.questions(1, 101);
  ASSERT_EQ(answer.body.at("success"), 1);
  const std::string sent = answer.body.dump();
  EXPECT_EQ(sent.find("licence"), std::string::npos) << sent;
  EXPECT_EQ(sent.find("wordnet"), std::string::npos) << sent;
}

class Pictures : public ::testing::Test {
 protected:
  void SetUp() override { harness.start(); }
  // The result is empty when no response arrived, so callers assert it before they touch the
  // status or body.
  httplib::Result get(const std::string& path) {
    httplib::Client client("127.0.0.1", harness.service->port());
    return client.Get(path.c_str());
  }
  TempDir dir;
  ServiceHarness harness{dir.path()};
};

TEST_F(Pictures, PackPicturesAreServedWithTheirType) {
  // The %20 must be decoded to a space before the file is looked up.
  auto png = get("/pictures/q/dog%20house.png");
  ASSERT_TRUE(png);
  EXPECT_EQ(png->status, 200);
  EXPECT_EQ(png->get_header_value("Content-Type"), "image/png");
  EXPECT_TRUE(png->body.starts_with("\x89PNG"));
}

// The paths try to leave the picture folder with plain dots, encoded dots, encoded slashes and a
// doubled slash. Others name a hidden file, a missing picture and a content file outside
// /pictures. All must answer 404, and the body is checked too, so that a 404 carrying a JSON file
// would still fail.
TEST_F(Pictures, NothingElseIsServed) {
  for (const char* path : {"/pictures/../pack.json", "/pictures/%2e%2e/pack.json", "/pictures/tiles/../../pack.json",
                           "/pictures/tiles/missing.png", "/pictures/.hidden.png", "/pictures//etc/passwd",
                           "/pictures/tiles%2f..%2f..%2fpack.json", "/levels/01_words.json"}) {
    auto res = get(path);
    ASSERT_TRUE(res) << path;
    EXPECT_EQ(res->status, 404) << path;
    EXPECT_FALSE(res->body.starts_with("{\"format\"")) << path;
  }
}

TEST_F(Pictures, TheResourceManifestListsEveryPicture) {
  auto res = get("/api/resources");
  ASSERT_TRUE(res);
  EXPECT_EQ(res->status, 200);
  const auto manifest =
      protocol::decode<protocol::WrapperEntity<protocol::MainCategoryEntity>>(res->body);
  // Both the decoded manifest and its main category can be absent, and both are dereferenced
  // below.
  ASSERT_TRUE(manifest && manifest->mainCategory);
  const std::string base = harness.service->base_url();
  EXPECT_EQ(manifest->mainCategory->path,
            (std::vector<std::string>{base + "pictures/tiles/words.png", base + "pictures/tiles/beasts.png"}));
  // Image names are the picture paths with the slash turned into an underscore: tiles/words.png
  // becomes tiles_words.png. The folder stays in the name, so equal file names from different
  // folders remain distinct.
  EXPECT_EQ(manifest->mainCategory->imageName, (std::vector<std::string>{"tiles_words.png", "tiles_beasts.png"}));
  ASSERT_EQ(manifest->subCategory.size(), 2u);
  EXPECT_EQ(manifest->subCategory[0].url.size(), 2u) << "a picture shared by two sub levels is listed once";
  ASSERT_EQ(manifest->openCard.size(), 1u);
  // Addresses and names are parallel lists, matched by position, so their lengths must agree.
  EXPECT_EQ(manifest->openCard[0].url.size(), manifest->openCard[0].imageName.size());
  // Every listed address is served.
  for (const auto& url : manifest->openCard[0].url) {
    // The base address ends in a slash. Cutting at one character less than its length keeps that
    // slash, which leaves a path such as /pictures/tiles/words.png for the client.
    auto picture = get(url.substr(base.size() - 1));
    ASSERT_TRUE(picture);
    EXPECT_EQ(picture->status, 200) << url;
  }
}

}  // namespace
}  // namespace bv::test
