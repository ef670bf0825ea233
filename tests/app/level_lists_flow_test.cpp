// The level lists as a player meets them: the headless game on its built-in service and the
// bundled pack, from the title screen through the interstitial to the sub level tiles.
#include <gtest/gtest.h>

#include <fstream>
#include <map>

#include <nlohmann/json.hpp>

#include "game_process.h"

namespace bv::test {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

// The pack's main levels by id.
std::map<int, json> pack_levels() {
  std::map<int, json> levels;
  for (const auto& file : fs::directory_iterator(fs::path(BV_SOURCE_ROOT) / "content" / "levels")) {
    std::ifstream in(file.path());
    json level = json::parse(in);
    levels[level["level_id"].get<int>()] = level;
  }
  return levels;
}

// The children of the list `dump` printed on `line` of the output.
json dumped_tiles(const std::string& out, int line) {
  std::istringstream lines(out);
  std::string text;
  for (int i = 0; i <= line; ++i) std::getline(lines, text);
  return json::parse(text)["children"];
}

std::string text_of(const json& node, const std::string& child) {
  for (const auto& c : node["children"])
    if (c["name"] == child) return c.value("text", "");
  return "<none>";
}

bool shown(const json& node, const std::string& child) {
  for (const auto& c : node["children"])
    if (c["name"] == child) return c["shown"].get<bool>();
  return false;
}

const char* kOpenList =
    "until UI/mainScreen shown 15\n"
    "advance 3\n"
    "tap UI/mainScreen/playbtn\n"
    "until UI/mainLevel shown 5\n"
    // 25 frames at 60 frames a second.
    "advance 0.42\n"
    "dump UI/mainLevel/listView/listCategory\n";

TEST(LevelListsFlow, TwentyNamesAtOnceThenThroughTheAdToTheSubLevelsWithThePacksLocks) {
  const auto levels = pack_levels();
  const auto dir = fresh_folder("level-lists");
  const std::string script = std::string(kOpenList) +
                             "key back\n"  // the daily spin the first showing opened
                             "tap UI/mainLevel/listView/listCategory/categoryPrefab\n"
                             "until Ads/adCard shown 5\n"
                             "advance 1.2\n"
                             "tap Ads/adCard/panel/closeButton\n"
                             "until UI/subLevel shown 5\n"
                             "advance 0.3\n"
                             "dump UI/subLevel/listView/listCategory\n";
  const GameRun run = run_game(dir, script, {"--realtime"});
  ASSERT_EQ(run.exit_code, 0) << run.err;
  const json tiles = dumped_tiles(run.out, 0);
  ASSERT_EQ(tiles.size(), 20u) << "all twenty within 25 frames of opening";
  for (std::size_t i = 0; i < tiles.size(); ++i)
    EXPECT_EQ(text_of(tiles[i], "caption"), levels.at(static_cast<int>(i) + 1)["level_name"]) << i;

  const json& subs = levels.at(1)["sub_levels"];
  const json cards = dumped_tiles(run.out, 1);
  ASSERT_EQ(cards.size(), subs.size());
  for (std::size_t i = 0; i < cards.size(); ++i) {
    EXPECT_EQ(text_of(cards[i], "name"), subs[i]["level_name"].get<std::string>() + " " + std::to_string(i + 1));
    EXPECT_EQ(shown(cards[i], "play"), i == 0) << "a new player has the first level open, the others locked";
  }
  EXPECT_NE(run.log.find("Google Done"), std::string::npos);

  const GameRun again = run_game(dir, kOpenList, {"--realtime"});
  ASSERT_EQ(again.exit_code, 0) << again.err;
  EXPECT_EQ(dumped_tiles(again.out, 0).size(), 20u);
  const std::string second_start = again.log.substr(again.log.rfind("Brainvale : "));
  EXPECT_NE(second_start.find("/api/main_levels"), std::string::npos) << "the kept list is shown and refreshed";
}

}  // namespace
}  // namespace bv::test
