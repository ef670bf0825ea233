// The puzzle list: entries that could never be set up or solved are skipped with a line that
// names them, the rest kept in order; a list that is no list gives none. The shipped list
// keeps to its own rules.
#include <gtest/gtest.h>

#include <fstream>
#include <set>

#include <nlohmann/json.hpp>

#include "catalogue/picture_scene.h"
#include "play/puzzle_list.h"
#include "shell/game_scene.h"

namespace bv::test {
namespace {

namespace fs = std::filesystem;

// Feeds list texts to read_puzzle_list and files to load_puzzle_list, and compares both the
// puzzles kept and the lines logged. Logged joins a log to an observer that gathers its lines, so
// a test can ask for exactly these lines, in this order, and no others. Lines are never cleared,
// so each reading gets a Logged of its own. The last test puts the shipped folder through the same
// reader, then checks its pictures and their sources.
struct Logged {
  engine::Log log;
  std::vector<std::string> lines;
  Logged() {
    // Lines below error stay out of the test's own output, but the observer still receives them.
    log.set_stderr_level(engine::LogLevel::error);
    // The observer keeps a pointer to this object, so a Logged must stay where it was built: a
    // copy's log would still write to the first one's lines.
    log.add_observer([this](engine::LogLevel, std::string_view line) { lines.emplace_back(line); });
  }
};

TEST(PuzzleList, EntriesThatCanNeverBeSolvedAreSkippedWithALineNamingThem) {
  struct Case {
    const char* entry;
    const char* line;  // the warning, after "AbcdArea : list: "; empty when the entry is kept
  };
  // The order of the rows matters. An entry without a usable No is named by its 1-based place in
  // the list, so the texts "puzzle 13" and "puzzle 14" hold only while those rows stand 13th and
  // 14th. The limits are tried from both sides: 26 letters are kept and 27 skipped, 2147483647 is
  // kept and -2147483649, one below the 32-bit range, is skipped.
  const Case cases[] = {
      {R"({"No": 1, "Answer": "CAT", "IMGName": "cat"})", ""},
      {R"({"No": 2, "Answer": "ABCDEFGHIJKLMNOPQRSTUVWXYZ", "IMGName": "all"})", ""},
      {R"({"No": 3, "Answer": "", "IMGName": "none"})", R"(puzzle No 3 "" skipped: the answer has no letters)"},
      {R"({"No": 4, "Answer": "ABCDEFGHIJKLMNOPQRSTUVWXYZA", "IMGName": "long"})",
       R"(puzzle No 4 "ABCDEFGHIJKLMNOPQRSTUVWXYZA" skipped: the answer has more than 26 letters)"},
      {R"({"No": 5, "Answer": "Cat", "IMGName": "cat"})", R"(puzzle No 5 "Cat" skipped: the answer has characters outside A to Z)"},
      {R"({"No": 6, "Answer": "ICE CREAM", "IMGName": "ice"})",
       R"(puzzle No 6 "ICE CREAM" skipped: the answer has characters outside A to Z)"},
      {R"({"No": 7, "Answer": "CAFÉ", "IMGName": "cafe"})", R"(puzzle No 7 "CAFÉ" skipped: the answer has characters outside A to Z)"},
      {R"({"No": 8, "Answer": "R2D2", "IMGName": "robot"})", R"(puzzle No 8 "R2D2" skipped: the answer has characters outside A to Z)"},
      {R"({"No": 9, "Answer": "KEY", "IMGName": "../../prefs"})",
       R"(puzzle No 9 "KEY" skipped: the picture name is not a plain file name)"},
      {R"({"No": 10, "Answer": "KEY", "IMGName": "keys/key"})",
       R"(puzzle No 10 "KEY" skipped: the picture name is not a plain file name)"},
      {R"({"No": 11, "Answer": "KEY", "IMGName": ""})", R"(puzzle No 11 "KEY" skipped: the picture name is not a plain file name)"},
      {R"({"No": 12, "Answer": "KEY"})", R"(puzzle No 12 "KEY" skipped: IMGName is missing or not a text)"},
      {R"({"Answer": 7, "IMGName": "x"})", R"(puzzle 13 7 skipped: No is missing or not a whole number)"},
      {R"("KEY")", R"(puzzle 14 skipped: not an object of No, Answer and IMGName)"},
      {R"({"No": 99999999999, "Answer": "KEY", "IMGName": "key"})",
       R"(puzzle No 99999999999 "KEY" skipped: No 99999999999 is outside the 32-bit range)"},
      {R"({"No": -2147483649, "Answer": "KEY", "IMGName": "key"})",
       R"(puzzle No -2147483649 "KEY" skipped: No -2147483649 is outside the 32-bit range)"},
      {R"({"No": 2147483647, "Answer": "KEY", "IMGName": "key"})", ""},
  };
  nlohmann::json list = {{"format", 1}, {"puzzles", nlohmann::json::array()}};
  std::vector<std::string> kept_answers;
  std::vector<std::string> warnings;
  for (const Case& c : cases) {
    // The JSON library holds whole numbers in 64 bits, so 99999999999 reaches the reader unchanged
    // and the range check is the reader's own.
    const auto entry = nlohmann::json::parse(c.entry);
    list["puzzles"].push_back(entry);
    // Answer is looked up for kept entries only; the row that is a bare "KEY" is no object, and
    // the lookup would throw on it.
    if (*c.line == '\0') kept_answers.push_back(entry["Answer"]);
    else warnings.push_back(std::string("AbcdArea : list: ") + c.line);
  }
  Logged logged;
  const auto kept = read_puzzle_list(list.dump(), "list", logged.log);
  std::vector<std::string> answers;
  for (const auto& p : kept) answers.push_back(p.Answer);
  EXPECT_EQ(answers, kept_answers);
  // Comparing the whole vectors also fails on a warning too many, such as one for a kept entry.
  EXPECT_EQ(logged.lines, warnings);
  // Stops the test here if the count is wrong, since the lines below index up to kept[2]. The
  // three are the rows with No 1, 2 and 2147483647.
  ASSERT_EQ(kept.size(), 3u);
  EXPECT_EQ(kept[2].No, 2147483647);
  EXPECT_EQ(kept[1].No, 2);
  EXPECT_EQ(kept[1].IMGName, "all");
}

TEST(PuzzleList, AFileThatIsNoPuzzleListGivesNoPuzzlesAndSaysSo) {
  // In turn: no JSON at all, an array at the top, puzzles that are not an array, and the right
  // shape with another format number, which gets a message of its own.
  const std::pair<const char*, const char*> cases[] = {
      {"", "AbcdArea : x is not a puzzle list ({\"format\": 1, \"puzzles\": [...]})"},
      {"[1, 2]", "AbcdArea : x is not a puzzle list ({\"format\": 1, \"puzzles\": [...]})"},
      {R"({"format": 1, "puzzles": {}})", "AbcdArea : x is not a puzzle list ({\"format\": 1, \"puzzles\": [...]})"},
      {R"({"format": 2, "puzzles": []})", "AbcdArea : x: unknown format 2"},
  };
  for (const auto& [text, line] : cases) {
    Logged logged;
    EXPECT_TRUE(read_puzzle_list(text, "x", logged.log).empty()) << text;
    EXPECT_EQ(logged.lines, std::vector<std::string>{line}) << text;
  }
  Logged logged;
  // A file that cannot be read is reported as such, with its full path, and not as a bad list.
  EXPECT_TRUE(load_puzzle_list("/nonexistent/puzzles.json", logged.log).empty());
  EXPECT_EQ(logged.lines, std::vector<std::string>{"AbcdArea : cannot read the puzzle list /nonexistent/puzzles.json"});
}

// At least 40 puzzles of 3 to 12 letters, each with its picture and an attribution line.
TEST(PuzzleList, TheShippedListIsPlayableAndEveryPictureIsThereWithItsSource) {
  const fs::path folder = kAssets / "puzzles";
  Logged logged;
  const auto puzzles = load_puzzle_list(folder / "puzzles.json", logged.log);
  // The message is built only when the check fails, so front() is never called on an empty vector.
  EXPECT_TRUE(logged.lines.empty()) << logged.lines.front();
  EXPECT_GE(puzzles.size(), 40u);
  std::ifstream sources(folder / "pictures.txt");
  std::set<std::string> listed;
  // The file name is the text before the first space, or the whole line if there is none. If
  // pictures.txt cannot be opened, the set stays empty and every puzzle fails the source check
  // below.
  for (std::string line; std::getline(sources, line);)
    if (!line.empty() && line[0] != '#') listed.insert(line.substr(0, line.find(' ')));
  std::set<std::int32_t> numbers;
  for (const auto& p : puzzles) {
    // Bytes equal letters here, because the reader lets through nothing but A to Z.
    EXPECT_GE(p.Answer.size(), 3u) << p.Answer;
    EXPECT_LE(p.Answer.size(), 12u) << p.Answer;
    EXPECT_TRUE(fs::exists(folder / "pictures" / (p.IMGName + ".png"))) << p.IMGName;
    EXPECT_TRUE(listed.contains(p.IMGName + ".png")) << p.IMGName << " has no source line";
    // insert() gives false for a number already in the set, so two puzzles sharing a No are caught
    // at the second.
    EXPECT_TRUE(numbers.insert(p.No).second) << "No " << p.No << " twice";
  }
}

}  // namespace
}  // namespace bv::test
