// Whole sub levels as a player plays them: the headless game on its built-in service and the
// bundled pack, on the virtual clock (waits for the service are `until`s), a text level and a picture level, each with a wrong answer and a bomb on the
// way, the level-complete pop-up with its ad, the claim, and the next level open. A second
// start on the same data folder finds the coins in the service's account and plays again.
// Then a generated text set and a generated picture set of the pack, played the same way.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <memory>
#include <algorithm>
#include <map>
#include <sstream>

#include <nlohmann/json.hpp>

#include "bundled_pack.h"
#include "game_process.h"

namespace bv::test {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

// Waits for the interstitial, closes it once it may be closed, and waits for its overlay to go.
std::string close_ad() {
  return "until Ads/adCard shown 5\n"
         "advance 1.2\n"
         "tap Ads/adCard/panel/closeButton\n"
         "until Ads/adLoaded hidden 5\n";
}

// From the main level list to the end of the first sub level of `level`, back on that list;
// `left` is how many lives and bombs there are before it.
std::string play_first_sub_level(const json& level, double scroll, int left) {
  const std::string mode = level["level_id"].get<int>() > 8 ? "UI/playArea/questionArea" : "UI/playArea/ansQueArea";
  const json& questions = level["sub_levels"][0]["questions"];
  const std::string count = std::to_string(questions.size());
  std::ostringstream s;
  s << "scroll UI/mainLevel/listView -100000\n"
    << "scroll UI/mainLevel/listView " << scroll << "\n"
    << "tap-text UI/mainLevel/listView/listCategory " << level["level_name"].get<std::string>() << "\n"
    << close_ad() << "until UI/subLevel shown 5\n"
    << "until UI/subLevel/listView/listCategory/categoryPrefab/play shown 5\n"
    << "tap UI/subLevel/listView/listCategory/categoryPrefab/play\n"
    << "until UI/playArea shown 5\n";
  for (std::size_t i = 0; i < questions.size(); ++i) {
    const json& q = questions[i];
    s << "expect-text " << mode << "/questionCount " << i + 1 << " / " << count << "\n";
    if (i == 0) {
      s << "tap-text " << mode << "/answers " << wrong_option(q) << "\nadvance 1.1\n"
        << "expect-text UI/playArea/lives/label " << left - 1 << "\n";
    }
    if (i == 1) s << "tap UI/playArea/tools/bomb\nadvance 0.1\nexpect-text UI/playArea/tools/bomb/badge/label " << left - 1 << "\n";
    // After a bomb that answered by itself this press finds the screen judging and does nothing.
    s << "tap-text " << mode << "/answers " << q["correct_ans"].get<std::string>() << "\n"
      << (i + 1 < questions.size() ? "advance 1.6\n" : "advance 0.6\n");
  }
  s << "until UI/playArea/levelComplete shown 5\n"
    << close_ad() << "until-text UI/playArea/levelComplete/panel/coinText 100\n"
    << "advance 0.3\n"  // the claim button grows in
    << "tap UI/playArea/levelComplete/panel/claim\n"
    << "until UI/subLevel shown 5\n"
    << "until UI/subLevel/listView/listCategory/categoryPrefab/play shown 5\nframes 6\n"
    << "log coins\npref COIN\nlog levels\ndump UI/subLevel/listView/listCategory\n"
    << "key back\nuntil UI/mainLevel shown 5\n";
  return s.str();
}

// The first sub level of a text level (the first row of tiles) and of a picture level (the
// fifth row), from the title screen.
std::string session_script(const json& text_level, const json& picture_level) {
  return "until UI/mainScreen shown 15\n"
         "set-pref LIFE 5\nset-pref BOMB 5\n"
         "log coins\npref COIN\n" +
         close_daily_spin_on_first_list() +
         "until UI/mainLevel/listView/listCategory/categoryPrefab shown 5\nframes 25\n" +
         play_first_sub_level(text_level, 0, 5) + play_first_sub_level(picture_level, 1400, 4);
}

// The measured difficulty of question `id` as the operator's tool prints it for the built-in
// service of the game whose data folder is `data_dir` (the service keeps its store in "service").
json difficulty_of(const fs::path& data_dir, int id) {
  const std::string command = std::string("'") + BV_ADMIN_EXE + "' question " + std::to_string(id) + " --json --data-dir '" +
                              (data_dir / "service").string() + "' --content-dir '" + BV_SOURCE_ROOT + "/content' 2>/dev/null";
  std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(command.c_str(), "r"), pclose);
  std::string out;
  char chunk[512];
  while (pipe && std::fgets(chunk, sizeof chunk, pipe.get()) != nullptr) out += chunk;
  const json printed = json::parse(out, nullptr, false);
  return printed.is_object() && printed.contains("difficulty") ? printed["difficulty"] : json{};
}

// The first sub level of `level` as the script plays it, counted `plays` times: a wrong first
// answer to the first question, a bomb on the second, a right first answer to the third (and
// the rest, which are not asked about: each look loads the pack).
void expect_counted(const fs::path& data_dir, const json& level, int plays) {
  const json& questions = level["sub_levels"][0]["questions"];
  for (std::size_t i = 0; i < 3 && i < questions.size(); ++i) {
    const int id = questions[i]["que_id"];
    const json d = difficulty_of(data_dir, id);
    ASSERT_TRUE(d.is_object()) << "question " << id;
    EXPECT_EQ(d["answers"], plays) << "question " << id;
    // The bomb may answer the second question by itself: no first answer of the player's.
    if (i != 1) {
      EXPECT_EQ(d["first_right"], i == 0 ? 0 : plays) << "question " << id;
    }
    EXPECT_EQ(d["bombs"], i == 1 ? plays : 0) << "question " << id;
    EXPECT_EQ(d["passes"], 0) << "question " << id;
  }
}

bool second_level_open(const std::string& dumped) {
  const json cards = json::parse(dumped)["children"];
  for (const auto& c : cards.at(1)["children"])
    if (c["name"] == "play") return c["shown"].get<bool>();
  return false;
}

TEST(QuizFlow, ATextAndAPictureLevelPlayedToTheEndPayTheirCoinsAndOpenTheNextLevelTwiceOver) {
  const auto dir = fresh_folder("quiz-flow");
  // The script answers on the game's virtual clock, far quicker than the service's real one
  // lets a play be paid.
  const fs::path settings = dir / "quick-plays.json";
  std::ofstream(settings) << R"({"service.min_seconds_per_question": 0})";
  int balance = -1;
  for (int start = 1; start <= 2; ++start) {
    const GameRun run = run_game(dir, session_script(pack_level(1), pack_level(9)), {"--settings", settings.string()});
    ASSERT_EQ(run.exit_code, 0) << "start " << start << ": " << run.err;
    const auto coins = lines_after(run.out, "coins");
    ASSERT_EQ(coins.size(), 3u) << run.out;
    if (start == 2) {
      EXPECT_EQ(std::stoi(coins[0]), balance) << "the service kept what the first start earned";
    }
    EXPECT_EQ(std::stoi(coins[1]), std::stoi(coins[0]) + 100) << "start " << start << ", the text level";
    EXPECT_EQ(std::stoi(coins[2]), std::stoi(coins[0]) + 200) << "start " << start << ", the picture level";
    balance = std::stoi(coins[2]);
    const auto levels = lines_after(run.out, "levels");
    ASSERT_EQ(levels.size(), 2u);
    for (const auto& dumped : levels) EXPECT_TRUE(second_level_open(dumped)) << "start " << start;
    EXPECT_NE(run.log.find("Level Done"), std::string::npos);
    // Each completion sent how its questions went, and the service counted them.
    for (const int level : {1, 9}) expect_counted(dir, pack_level(level), start);
  }
}

bool generated(const json& sub) { return sub["questions"][0]["source"].get<std::string>().rfind("brainvale", 0) != 0; }

// The bundled pack with each given main level holding only its first generated sub level, so
// that the set is the first card of its list (a script presses the first card's Play; the
// later cards open one by one as the sets before them are completed). Pictures are the pack's.
fs::path pack_opening_generated_sets(const fs::path& dir, const std::vector<int>& level_ids) {
  const fs::path bundled = fs::path(BV_SOURCE_ROOT) / "content";
  fs::create_directories(dir / "levels");
  fs::copy_file(bundled / "pack.json", dir / "pack.json");
  fs::create_directory_symlink(bundled / "pictures", dir / "pictures");
  for (const auto& file : fs::directory_iterator(bundled / "levels")) {
    std::ifstream in(file.path());
    json level = json::parse(in);
    if (std::find(level_ids.begin(), level_ids.end(), level["level_id"].get<int>()) != level_ids.end()) {
      json first = json::array();
      for (const auto& sub : level["sub_levels"])
        if (generated(sub) && first.empty()) first.push_back(sub);
      level["sub_levels"] = first;
    }
    std::ofstream(dir / "levels" / file.path().filename()) << level.dump();
  }
  return dir;
}

json level_of(const fs::path& pack, int id) {
  for (const auto& file : fs::directory_iterator(pack / "levels")) {
    std::ifstream in(file.path());
    json level = json::parse(in);
    if (level["level_id"] == id) return level;
  }
  return {};
}

TEST(QuizFlow, AGeneratedTextSetAndAGeneratedPictureSetPlayToTheEnd) {
  const auto dir = fresh_folder("quiz-generated");
  const fs::path pack = pack_opening_generated_sets(dir / "pack", {1, 10});
  const json text_level = level_of(pack, 1), picture_level = level_of(pack, 10);
  ASSERT_TRUE(generated(text_level["sub_levels"][0]) && generated(picture_level["sub_levels"][0]));
  std::ofstream(dir / "settings.json") << json{{"service.content_dir", pack.string()}, {"service.min_seconds_per_question", 0}}.dump();
  const std::string script = session_script(text_level, picture_level);
  fs::create_directories(dir / "data");
  const GameRun run = run_game(dir / "data", script, {"--settings", (dir / "settings.json").string()});
  ASSERT_EQ(run.exit_code, 0) << run.err;
  const auto coins = lines_after(run.out, "coins");
  ASSERT_EQ(coins.size(), 3u) << run.out;
  EXPECT_EQ(std::stoi(coins[2]), std::stoi(coins[0]) + 200) << "both sets were completed and paid";
  // The picture questions showed the pack's pictures.
  const json& first_picture = picture_level["sub_levels"][0]["questions"][0];
  EXPECT_NE(run.log.find(first_picture["picture"].get<std::string>()), std::string::npos) << run.log.substr(0, 2000);
  fs::remove_all(dir);
}

}  // namespace
}  // namespace bv::test
