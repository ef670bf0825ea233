// The game played by keyboard only, as a player without a pointer plays it (and, at the largest
// text size, in each language, with every screen's labels checked on the way): the headless game
// on its built-in service and the bundled pack, on the virtual clock. Tab (or the arrows) moves
// the focus, Enter or Space presses, Escape goes back; a text level and a picture level are
// played to their end, with a wrong answer and a bomb (B) on the way, the ads closed and the
// prize claimed; then a word puzzle is spelled by typing, with Backspace taking a letter back,
// and the next one solved with the bomb and hint keys.
#include <gtest/gtest.h>

#include <cctype>
#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "bundled_pack.h"
#include "game_process.h"

namespace bv::test {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

// What every screen is checked for: "expect-labels-fit" where the labels are looked at, else nothing.
std::string check;

std::string close_ad_by_keys() {
  return "until Ads/adCard shown 5\n"
         "advance 1.2\n" + check +
         "tab-to Ads/adCard/panel/closeButton\n"
         "key enter\n"
         "until Ads/adLoaded hidden 5\n";
}

// The settings pop-up and the VIP wheel, opened and closed again from the main level list.
std::string pop_ups() {
  return "tab-to UI/mainLevel/header/settingButton\nkey enter\nadvance 1\n" + check + "key back\nadvance 0.5\n" +
         "tab-to UI/mainLevel/header/vipButton\nkey enter\nuntil UI/VipSpin shown 5\nadvance 1\n" + check +
         "key back\nadvance 0.5\n";
}

std::string to_the_main_list() {
  return "until UI/mainScreen shown 15\n"
         "set-pref LIFE 5\nset-pref BOMB 5\n"
         "advance 3\n" + check +
         "tab-to UI/mainScreen/playbtn\n"
         "expect-focus UI/mainScreen/playbtn\n"
         "key enter\n"
         "until UI/mainLevel shown 5\n"
         "until UI/DailySpin shown 5\n"
         "advance 1\n" + check +
         "key back\n"
         "until UI/mainLevel/listView/listCategory/categoryPrefab shown 5\nframes 25\n" + check;
}

// The answered question's flag opens the report card; the focus goes into it and through its
// reasons to Cancel and round; then the back key closes it and the focus is on the flag again,
// or (`report`) Enter on the third reason reports it and thanks the player.
std::string report_card(const std::string& mode, bool report) {
  const std::string flag = mode + "/stage/frame/report_flag";
  const std::string card = "UI/playArea/reportCard/panel/";
  std::ostringstream s;
  s << "tab-to " << flag << "\nkey enter\nadvance 0.6\n" << check << "expect-focus " << card << "report_reason_1\n";
  for (int i = 2; i <= 5; ++i) s << "key tab\nexpect-focus " << card << "report_reason_" << i << "\n";
  s << "key tab\nexpect-focus " << card << "report_cancel\nkey tab\nexpect-focus " << card << "report_reason_1\n";
  if (report) {
    s << "tab-to " << card << "report_reason_3\nkey enter\n"
      << "expect-shown Toast/message\n" << check;
  } else {
    s << "key back\nexpect-hidden UI/playArea/reportCard\nexpect-focus " << flag << "\n";
  }
  return s.str();
}

// From the main level list through the first sub level of `level` and back to the list;
// `left` is how many lives and bombs there are before it.
std::string play_first_sub_level(const json& level, int left) {
  const std::string mode = level["level_id"].get<int>() > 8 ? "UI/playArea/questionArea" : "UI/playArea/ansQueArea";
  const json& questions = level["sub_levels"][0]["questions"];
  const std::string count = std::to_string(questions.size());
  const std::string play = "UI/subLevel/listView/listCategory/categoryPrefab/play";
  std::ostringstream s;
  // The list scrolls to the tile the focus reaches.
  s << "tab-to-text UI/mainLevel/listView/listCategory " << level["level_name"].get<std::string>() << "\n"
    << "key enter\n"
    << close_ad_by_keys() << "until UI/subLevel shown 5\n"
    << "until " << play << " shown 5\n" << check
    << "tab-to " << play << "\nkey space\n"
    << "until UI/playArea shown 5\n" << check;
  for (std::size_t i = 0; i < questions.size(); ++i) {
    const json& q = questions[i];
    s << "expect-text " << mode << "/questionCount " << i + 1 << " / " << count << "\n";
    if (i == 0) {
      s << "tab-to-text " << mode << "/answers " << wrong_option(q) << "\nkey enter\nadvance 0.6\n" << check
        << report_card(mode, level["level_id"].get<int>() > 8) << "advance 0.5\n"
        << "expect-text UI/playArea/lives/label " << left - 1 << "\n";
    }
    if (i == 1) {
      s << "key b\nadvance 0.1\n" << check << "expect-text UI/playArea/tools/bomb/badge/label " << left - 1 << "\n";
      // The shop for lives, and back.
      if (!check.empty()) s << "tab-to UI/playArea/lives/plusButton\nkey enter\nuntil UI/PurchasedPopUP shown 5\nadvance 0.8\n" << check << "key back\nadvance 0.5\n";
    }
    // After a bomb that answered by itself this press finds the screen judging and does nothing.
    s << "tab-to-text " << mode << "/answers " << q["correct_ans"].get<std::string>() << "\nkey enter\n"
      << (i + 1 < questions.size() ? "advance 1.6\n" : "advance 0.6\n");
  }
  s << "until UI/playArea/levelComplete shown 5\n"
    << close_ad_by_keys() << "until-text UI/playArea/levelComplete/panel/coinText 100\n"
    << "advance 0.3\n" << check
    << "tab-to UI/playArea/levelComplete/panel/claim\nkey enter\n"
    << "until UI/subLevel shown 5\n"
    << "until " << play << " shown 5\nframes 6\n" << check  // the set played, with its accuracy
    << "log coins\npref COIN\n"
    << "key back\nuntil UI/mainLevel shown 5\n";
  return s.str();
}

std::vector<std::string> shipped_answers() {
  std::ifstream in(fs::path(BV_SOURCE_ROOT) / "assets" / "puzzles" / "puzzles.json");
  const auto list = json::parse(in);
  std::vector<std::string> out;
  for (const auto& p : list["puzzles"]) out.push_back(p["Answer"]);
  return out;
}

std::string lower(std::string s) {
  for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

std::string word_puzzles(const std::vector<std::string>& answers) {
  const std::string area = "UI/playArea/abcdArea";
  const auto count_is = [&](int n) { return "expect-text " + area + "/puzzleCount " + std::to_string(n) + " / " + std::to_string(answers.size()) + "\n"; };
  std::ostringstream s;
  s << "tab-to UI/mainLevel/wordPuzzles\nkey enter\nuntil UI/playArea shown 5\n" << count_is(1) << check;
  const std::string first = lower(answers[0]);
  s << "key " << first[0] << "\n"
    << "expect-text " << area << "/Addfield/0/label " << answers[0].substr(0, 1) << "\n"
    << "key backspace\n"
    << "expect-text " << area << "/Addfield/0/label \n";
  for (const char letter : first) s << "key " << letter << "\n";
  s << "log spelled\ndump " << area << "/Addfield\n" << check
    << "advance 1.05\n" << count_is(2) << "key ctrl+b\n";
  for (std::size_t i = 0; i < answers[1].size(); ++i) s << "key ctrl+h\n";
  s << "advance 1.05\n" << count_is(3) << "key back\nuntil UI/mainLevel shown 5\n";
  return s.str();
}

std::string slot_letters(const std::string& dumped) {
  std::string out;
  const json row = json::parse(dumped);
  for (const auto& slot : row["children"]) out += slot["children"][0]["text"].get<std::string>();
  return out;
}

// The whole game by keys: `language` and `text_size` are settings.
GameRun play_by_keys(const std::string& name, const std::string& language, int text_size) {
  const auto dir = fresh_folder(name);
  const fs::path settings = dir / "settings.json";
  std::ofstream(settings) << json{{"service.min_seconds_per_question", 0}, {"language", language}, {"text_size", text_size}}.dump();
  const std::string script = to_the_main_list() + pop_ups() + "log coins\npref COIN\n" + play_first_sub_level(pack_level(1), 5) +
                             play_first_sub_level(pack_level(9), 4) + word_puzzles(shipped_answers());
  GameRun run = run_game(dir, script, {"--settings", settings.string()});
  fs::remove_all(dir);
  return run;
}

TEST(KeyboardFlow, ATextLevelAPictureLevelAndTwoWordPuzzlesArePlayedWithTheKeysAlone) {
  const auto answers = shipped_answers();
  ASSERT_GE(answers.size(), 2u);
  check = "expect-labels-fit\n";  // at the usual size too
  const GameRun run = play_by_keys("keyboard-flow", "en", 100);
  check.clear();
  ASSERT_EQ(run.exit_code, 0) << run.err;
  const auto coins = lines_after(run.out, "coins");
  ASSERT_EQ(coins.size(), 3u) << run.out;
  EXPECT_EQ(std::stoi(coins[1]), std::stoi(coins[0]) + 100) << "the text level";
  EXPECT_EQ(std::stoi(coins[2]), std::stoi(coins[0]) + 200) << "the picture level";
  EXPECT_EQ(slot_letters(lines_after(run.out, "spelled").at(0)), answers[0]);
}

// Every screen on the way, at the largest text size and in each language: no label is
// clipped, laid out below its smallest size or drawn over a sibling label.
TEST(KeyboardFlow, AtTheLargestTextSizeNoLabelIsClippedOrOverlapsInAnyLanguage) {
  check = "expect-labels-fit\n";
  for (const char* language : {"en", "de", "es"}) {
    const GameRun run = play_by_keys(std::string("text-size-") + language, language, 150);
    EXPECT_EQ(run.exit_code, 0) << language << ": " << run.err;
    EXPECT_NE(run.log.find("Start : language " + std::string(language)), std::string::npos) << language;
  }
  check.clear();
}

}  // namespace
}  // namespace bv::test
