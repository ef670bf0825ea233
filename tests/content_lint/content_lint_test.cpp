// The content linter's rules on small packs and puzzle lists made for each case, and the
// text-fit rule on the game's real scene and font.
#include <gtest/gtest.h>

#include <fstream>
#include <set>

#include <nlohmann/json.hpp>

#include "content_lint/pack_rules.h"
#include "content_lint/picture_rules.h"
#include "content_lint/puzzle_rules.h"
#include "content_lint/text_fit.h"
#include "server/content_loader.h"

namespace bv::content_lint {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

// Root of the source tree, set by the build, so the tests find the real pictures, scene and fonts
// from any working directory.
const fs::path kRoot = BV_SOURCE_ROOT;

// A folder for one test, named after the run's seed and the test, so that two tests do not share
// files. It must be created while a test is running, because the name comes from the current test.
// The seed can be the same in a later run, so the constructor first clears whatever an interrupted
// run left there.
class TempDir {
 public:
  TempDir() : path_(fs::temp_directory_path() / ("bv-lint-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
                                                   "-" + ::testing::UnitTest::GetInstance()->current_test_info()->name())) {
    fs::remove_all(path_);
    fs::create_directories(path_);
  }
  ~TempDir() { fs::remove_all(path_); }
  const fs::path& path() const { return path_; }

 private:
  fs::path path_;
};

// Creates the parent folders first, because opening a stream for writing does not. Binary mode
// keeps the bytes exactly as given, which matters for the deliberately broken files.
void write(const fs::path& file, const std::string& text) {
  fs::create_directories(file.parent_path());
  std::ofstream(file, std::ios::binary) << text;
}

// One question as the level file spells it. The options become keys numbered from 1, so four
// options give option_1 to option_4, and the answer is given as text, not as an option's number.
json question(int id, const std::string& text, std::vector<std::string> options, const std::string& answer) {
  json q{{"que_id", id}, {"text", text}, {"correct_ans", answer}, {"que_time", 30}, {"source", "brainvale"},
         {"licence", "LicenseRef-Brainvale"}};
  for (std::size_t i = 0; i < options.size(); ++i) q["option_" + std::to_string(i + 1)] = options[i];
  return q;
}

json sub_level(int id, const std::string& name, json questions) {
  return {{"sub_level_id", id}, {"level_name", name}, {"image", "a.png"}, {"level_price", 0},
          {"color_code", ""},   {"country", ""},      {"questions", std::move(questions)}};
}

// A text main level 1 with the given sub levels, as a pack folder with one picture.
server::ContentPack pack_of(const fs::path& dir, json subs) {
  // The level and its sub levels all name a.png, the one picture copied below. The path
  // levels/01.json is also what the reports use to name the file, so the expected items depend on
  // it.
  json level{{"level_id", 1}, {"level_name", "Words"}, {"image", "a.png"}, {"level_price", 0},
             {"color_code", ""}, {"country", ""},      {"sub_levels", std::move(subs)}};
  write(dir / "pack.json", R"({"format": 1, "main_levels": ["levels/01.json"]})");
  write(dir / "levels/01.json", level.dump());
  fs::create_directories(dir / "pictures");
  fs::copy_file(kRoot / "content/pictures/emoji/tiger.png", dir / "pictures/a.png");
  server::ContentLoad load = server::load_content(dir);
  // The streamed message is evaluated only when the check fails, so front() is not called on an
  // empty list.
  EXPECT_TRUE(load.problems.empty()) << load.problems.front().text();
  return std::move(load.pack);
}

// Five questions that break no rule, with ids made from the sub level's: 101 gives 10101 to 10105.
// The set number is part of each text, so two sets do not repeat each other's wording exactly.
json five_good(int sub) {
  json qs = json::array();
  const char* animals[] = {"Cat", "Dog", "Cow", "Owl", "Bee"};
  // Each set its own wrong options: the same options and answer again would be a near twin.
  const std::vector<std::vector<std::string>> things{{"Stone", "Cloud", "Spoon"}, {"Chair", "Lamp", "Rain"}, {"Brick", "Snow", "Cup"}};
  // Sub level 101 takes the first row (101 % 100 - 1 = 0), 102 the second and 103 the third. 104
  // would take the first again, so a fourth set would share its options with 101.
  const auto& wrong = things[static_cast<std::size_t>(sub % 100 - 1) % things.size()];
  for (int i = 0; i < 5; ++i)
    qs.push_back(question(sub * 100 + i + 1, "Which animal is number " + std::to_string(i) + " of set " + std::to_string(sub) + "?",
                          {animals[i], wrong[0], wrong[1], wrong[2]}, animals[i]));
  return qs;
}

// Reduces a report to pairs of item and rule. Order and repeats are lost: a rule reported twice
// for one item looks the same as once.
std::set<std::pair<std::string, std::string>> found(const Report& report) {
  std::set<std::pair<std::string, std::string>> out;
  for (const auto& v : report.violations()) out.insert({v.item, v.rule});
  return out;
}

TEST(Markup, FindsEntitiesTagsControlsAndBrokenText) {
  // An empty expected text means no problem. The two last cases hold a bare ampersand and a
  // less-than sign followed by a space, which must not be taken for an entity or a tag, along with
  // accented letters. C2 85 is the two-byte form of U+0085, a control character outside ASCII, and
  // E2 80 is a three-byte sequence without its last byte.
  const std::vector<std::pair<std::string, std::string>> cases{
      {"Tom &amp; Jerry", "an HTML entity"}, {"It&#39;s", "an HTML entity"}, {"a <b>bold</b> word", "an HTML tag"},
      {"tab\there", "a control character"},  {"next\xC2\x85line", "a control character"},
      {"cut \xE2\x80", "broken UTF-8"},      {"lone \x80 byte", "broken UTF-8"},
      {"Caf\xC3\xA9 & bar", ""},             {"S\xC3\xA3o Tom\xC3\xA9, 3 < 4", ""}};
  for (const auto& [text, want] : cases) EXPECT_EQ(markup_problem(text), want) << text;
}

TEST(AnswerInQuestion, MatchesWholeWordsAndPlurals) {
  struct Case {
    const char* text;
    const char* answer;
    bool in;
  };
  // Case is ignored and a plural in the question matches a singular answer, but a word that merely
  // starts with the answer does not, as in bigger. An answer of two words must stand together in
  // the text.
  for (const Case& c : {Case{"Which word means big?", "big", true}, Case{"A bigger dog", "big", false},
                        Case{"Which cats purr?", "Cat", true}, Case{"An ice cream van", "Ice cream", true},
                        Case{"Ice and cream", "Ice cream", false}})
    EXPECT_EQ(contains_words(c.text, c.answer), c.in) << c.text << " / " << c.answer;
}

TEST(PackRules, NameTheItemAndTheRuleOfEveryFault) {
  TempDir dir;
  // Each replacement below keeps the id that belongs to its place unless the id is the fault, so
  // that a question is reported for the planted fault and nothing else.
  json first = five_good(101);
  // The two options differ only in case and still count as the same one.
  first[1] = question(10102, "Which animal barks?", {"Dog", "dog", "Cow", "Owl"}, "Dog");       // option twice
  first[2] = question(10103, "Which Cow says moo?", {"Cow", "Cat", "Owl", "Bee"}, "Cow");      // answer in it
  // Text, options and answer all equal those of the first question, and the report names the later
  // of the two.
  first[3] = question(10104, "Which animal is number 0 of set 101?", {"Cat", "Stone", "Cloud", "Spoon"}, "Cat");  // = 10101
  first[4]["source"] = "";                                                                      // no source
  // Translations are checked as English is: an option twice and the answer in the text in German.
  first[0]["translations"] = {{"de", {{"text", "Welches Tier ist eine Katze?"}, {"options", {"Katze", "Stein", "Stein", "Löffel"}}}},
                              {"es", {{"text", "¿Qué animal maúlla?"}, {"options", {"Gato", "Piedra", "Nube", "Cuchara"}}}}};
  json second = five_good(102);
  // Two words more and the options in another order: neither hides the likeness to 10101, even
  // though that question is in another sub level.
  second[0] = question(10201, "Which animal is number 0 of set 101, then?", {"Spoon", "Cloud", "Stone", "Cat"}, "Cat");  // near twin
  // The second question of sub level 102 had the id 10202, so 10299 breaks the sequence.
  second[1]["que_id"] = 10299;                                                                  // id out of place
  // Both sub levels are called Pets, and the names rule is reported on the later one, 102.
  const auto pack = pack_of(dir.path(), json::array({sub_level(101, "Pets", first), sub_level(102, "Pets", second)}));
  Report report;
  check_pack(pack, report);
  const std::string file = "levels/01.json ";
  // The Spanish translation of 10101 is sound, so no item with (es) appears here, while the German
  // one breaks two rules at once.
  const std::set<std::pair<std::string, std::string>> want{
      {file + "que_id 10101 (de)", "four-options"}, {file + "que_id 10101 (de)", "answer-in-question"},
      {file + "que_id 10102", "four-options"}, {file + "que_id 10103", "answer-in-question"},
      {file + "que_id 10104", "duplicate"},    {file + "que_id 10105", "source"},
      {file + "que_id 10201", "duplicate"},    {file + "que_id 10299", "ids"},
      {"levels/01.json", "ids"},               {file + "sub_level_id 102", "names"}};
  // Whole sets are compared, so a violation that is not listed fails the test just as a missing
  // one does.
  EXPECT_EQ(found(report), want);
}

TEST(PackRules, ASoundPackHasNone) {
  TempDir dir;
  // Three sets use each row of wrong options once, which keeps the duplicate rule quiet, and the
  // sub levels have different names.
  const auto pack = pack_of(dir.path(), json::array({sub_level(101, "A", five_good(101)), sub_level(102, "B", five_good(102)),
                                                     sub_level(103, "C", five_good(103))}));
  Report report;
  check_pack(pack, report);
  EXPECT_TRUE(report.violations().empty()) << report.violations().front().text();
}

TEST(PictureRules, MissingBrokenAndOversizePictures) {
  TempDir dir;
  const auto codec = platform::make_image_codec();
  // The codec is declared before the check that is given it, so it is destroyed after it.
  PictureCheck pictures(*codec);
  fs::copy_file(kRoot / "content/pictures/emoji/tiger.png", dir.path() / "good.png");
  fs::copy_file(kRoot / "assets/sprites/ui/background.jpg", dir.path() / "big.jpg");
  write(dir.path() / "broken.png", "not a picture");
  // An empty text means the picture has no problem. The other checks look for a part of the
  // message, so the rest of its wording is free to change.
  EXPECT_EQ(pictures.problem(dir.path() / "good.png"), "");
  EXPECT_NE(pictures.problem(dir.path() / "none.png").find("no file"), std::string::npos);
  EXPECT_NE(pictures.problem(dir.path() / "broken.png").find("does not decode"), std::string::npos);
  EXPECT_NE(pictures.problem(dir.path() / "big.jpg").find("a side"), std::string::npos);
}

TEST(PuzzleRules, WordsPicturesAndSources) {
  TempDir dir;
  fs::copy_file(kRoot / "content/pictures/emoji/tiger.png", dir.path() / "tiger.png");
  // rose stands in both the first and the second list and passes as a word, while paris is in the
  // second alone and is refused. The lists are in lower case and the answers in capitals, so
  // matching has to bridge the case.
  const WordLists words({"tiger", "piano", "rose"}, {"paris", "rose"}, {"badword"});
  const auto codec = platform::make_image_codec();
  PictureCheck pictures(*codec);
  // Number 2 uses the picture of number 1 again and number 6 its answer, and both count as
  // duplicates. Piano is in the first list but is not written in capitals, so number 7 fails on
  // the word. Of the pictures named, only tiger has a file in the folder; ../x even points outside
  // it.
  const json list{{"format", 1},
                  {"puzzles",
                   {{{"No", 1}, {"Answer", "TIGER"}, {"IMGName", "tiger"}, {"source", "s"}, {"licence", "MIT"}},
                    {{"No", 2}, {"Answer", "ROSE"}, {"IMGName", "tiger"}, {"source", "s"}, {"licence", "MIT"}},
                    {{"No", 3}, {"Answer", "PARIS"}, {"IMGName", "paris"}, {"source", "s"}, {"licence", "MIT"}},
                    {{"No", 4}, {"Answer", "BADWORD"}, {"IMGName", "../x"}, {"source", "s"}, {"licence", "MIT"}},
                    {{"No", 5}, {"Answer", "PI"}, {"IMGName", "tiger2"}, {"licence", "MIT"}},
                    {{"No", 6}, {"Answer", "TIGER"}, {"IMGName", "tiger3"}, {"source", "s"}, {"licence", "MIT"}},
                    {{"No", 7}, {"Answer", "Piano"}, {"IMGName", "tiger4"}, {"source", "s"}, {"licence", "MIT"}}}}};
  Report report;
  // The result counts the puzzles read, with or without faults, so it is 7 although just the first
  // one is sound.
  EXPECT_EQ(check_puzzles(list.dump(), "p.json", dir.path(), words, pictures, report), 7u);
  const std::set<std::pair<std::string, std::string>> want{
      {"p.json No 2 ROSE", "duplicate"},       {"p.json No 3 PARIS", "puzzle-word"}, {"p.json No 3 PARIS", "picture"},
      {"p.json No 4 BADWORD", "puzzle-word"}, {"p.json No 4 BADWORD", "picture"},  {"p.json No 5 PI", "puzzle-word"},
      {"p.json No 5 PI", "picture"},           {"p.json No 5 PI", "source"},        {"p.json No 6 TIGER", "duplicate"},
      {"p.json No 6 TIGER", "picture"},        {"p.json No 7 Piano", "puzzle-word"}, {"p.json No 7 Piano", "picture"}};
  EXPECT_EQ(found(report), want);
  Report none;
  // Valid JSON, but an array where an object is expected. It must end as one reported violation
  // and not as an exception.
  check_puzzles("[1, 2]", "p.json", dir.path(), words, pictures, none);
  EXPECT_TRUE(none.has("puzzle-list"));
}

TEST(TextFit, MeasuresWithTheGamesFontInTheScenesLabels) {
  engine::Log log;
  const ScreenPlaces places = read_places(kRoot / "assets/scene/main.json", log);
  // A known position from the real scene, which shows that the places were read and not left at
  // defaults.
  EXPECT_EQ(places.question.box.x, 520);
  TextFit fit(kRoot / "assets/fonts", log);
  // An empty result means the text fits its label.
  EXPECT_EQ(fit.problem(places.text_answer, "Giraffe"), "");
  EXPECT_EQ(fit.problem(places.question, "Which animal has the longest neck of all?"), "");
  // The answers do not wrap: a long one shrinks to its smallest size and still overflows.
  EXPECT_NE(fit.problem(places.text_answer, std::string(60, 'W')).find("needs"), std::string::npos);
  // The question wraps and shrinks, but not without end.
  std::string long_question;
  // Eighty words of four letters and a space make 400 characters, with plenty of places to wrap,
  // so the overflow is one of height.
  for (int i = 0; i < 80; ++i) long_question += "word ";
  EXPECT_NE(fit.problem(places.question, long_question).find("needs"), std::string::npos);
  EXPECT_NE(fit.problem(places.sub_caption, "A Very Long Sub Level Name Indeed 42").find("name"), std::string::npos);
}

}  // namespace
}  // namespace bv::content_lint
