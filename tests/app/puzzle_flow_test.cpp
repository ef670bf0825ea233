// The word puzzles as a player plays them: the headless game on its built-in service, on the
// virtual clock, opens them from the main level list, spells the first puzzle by tapping its
// tiles, uses a bomb and hints on the second, which moves on a second later, and goes back. A
// second start on the same data folder continues at the third puzzle. A generated puzzle (from
// the content build) is spelled the same way.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "game_process.h"

namespace bv::test {
namespace {

namespace fs = std::filesystem;

const char* const kArea = "UI/playArea/abcdArea";

std::vector<std::string> shipped_answers() {
  std::ifstream in(fs::path(BV_SOURCE_ROOT) / "assets" / "puzzles" / "puzzles.json");
  const auto list = nlohmann::json::parse(in);
  std::vector<std::string> out;
  for (const auto& p : list["puzzles"]) out.push_back(p["Answer"]);
  return out;
}

std::string open_puzzles() {
  return "until UI/mainScreen shown 15\n" +
         close_daily_spin_on_first_list() +
         "tap UI/mainLevel/wordPuzzles\n"
         "until UI/playArea shown 5\n"
         "expect-text UI/playArea/header/title Word puzzles\n"
         "expect-hidden UI/playArea/tools\n";
}

std::string count_is(std::size_t puzzle, std::size_t of) {
  return "expect-text " + std::string(kArea) + "/puzzleCount " + std::to_string(puzzle) + " / " + std::to_string(of) + "\n";
}

std::string first_start(const std::vector<std::string>& answers) {
  std::ostringstream s;
  s << open_puzzles() << count_is(1, answers.size());
  // By taps: the first tile showing each letter (a decoy of the same letter serves as well).
  for (const char letter : answers[0]) s << "tap-text " << kArea << "/Abcd " << letter << "\n";
  s << "log spelled\ndump " << kArea << "/Addfield\n"
    << "advance 1.05\n" << count_is(2, answers.size())
    << "tap " << kArea << "/tools/bomb\n";
  for (std::size_t i = 0; i < answers[1].size(); ++i) s << "tap " << kArea << "/tools/hint\n";
  // Solved by hints: it stays a second of virtual time, then the next one comes.
  s << "advance 0.9\n" << count_is(2, answers.size()) << "advance 0.15\n" << count_is(3, answers.size())
    << "log next\npref NextPuzzle\n"
    << "tap UI/playArea/header/backButton\n"
    << "until UI/mainLevel shown 5\n"
    << "expect-hidden UI/playArea\n";
  return s.str();
}

// The slots' letters of a dumped answer row.
std::string slot_letters(const std::string& dumped) {
  std::string out;
  const auto row = nlohmann::json::parse(dumped);
  for (const auto& slot : row["children"]) out += slot["children"][0]["text"].get<std::string>();
  return out;
}

TEST(PuzzleFlow, SpelledByTapsThenByHintsAfterABombAndContinuedAtTheNextPuzzleAfterARestart) {
  const auto answers = shipped_answers();
  ASSERT_GE(answers.size(), 3u);
  const auto dir = fresh_folder("puzzle-flow");

  const GameRun first = run_game(dir, first_start(answers));
  ASSERT_EQ(first.exit_code, 0) << first.err;
  EXPECT_EQ(slot_letters(lines_after(first.out, "spelled").at(0)), answers[0]);
  EXPECT_EQ(lines_after(first.out, "next").at(0), "2");
  EXPECT_NE(first.log.find("file://" + dir.string() + "/QuizGame/"), std::string::npos);
  EXPECT_EQ(first.log.find("GetTexture :"), std::string::npos) << "every picture was found";
  EXPECT_EQ(first.log.find("/api/sub_levels"), std::string::npos) << "the way back asks for no sub level list";
  EXPECT_TRUE(fs::exists(dir / "QuizGame"));

  const GameRun second = run_game(dir, open_puzzles() + count_is(3, answers.size()) + "key back\nuntil UI/mainLevel shown 5\n");
  ASSERT_EQ(second.exit_code, 0) << second.err;
  fs::remove_all(dir);
}

TEST(PuzzleFlow, AGeneratedPuzzleIsSpelledByTaps) {
  std::ifstream in(fs::path(BV_SOURCE_ROOT) / "assets" / "puzzles" / "puzzles.json");
  const auto list = nlohmann::json::parse(in)["puzzles"];
  std::size_t index = 0;
  while (index < list.size() && list[index]["source"].get<std::string>().rfind("brainvale", 0) == 0) ++index;
  ASSERT_LT(index, list.size()) << "the list has generated puzzles";
  const std::string answer = list[index]["Answer"];
  std::ostringstream s;
  s << "until UI/mainScreen shown 15\nset-pref NextPuzzle " << index << "\n"
    << open_puzzles().substr(std::string("until UI/mainScreen shown 15\n").size()) << count_is(index + 1, list.size());
  for (const char letter : answer) s << "tap-text " << kArea << "/Abcd " << letter << "\n";
  s << "log spelled\ndump " << kArea << "/Addfield\nadvance 1.05\n" << count_is(index + 2, list.size());
  const auto dir = fresh_folder("puzzle-generated");
  const GameRun run = run_game(dir, s.str());
  ASSERT_EQ(run.exit_code, 0) << run.err;
  EXPECT_EQ(slot_letters(lines_after(run.out, "spelled").at(0)), answer);
  EXPECT_NE(run.log.find(list[index]["IMGName"].get<std::string>() + ".png"), std::string::npos) << "its picture was read";
  EXPECT_EQ(run.log.find("GetTexture :"), std::string::npos) << "its picture was found";
  fs::remove_all(dir);
}

}  // namespace
}  // namespace bv::test
