// The word puzzles as a run of the game has them: opened from the main level list and left by
// Back or the back key; puzzle after puzzle and the first again after the last; the next
// puzzle kept in the preference store and continued at by a new run; the pictures copied into
// the data folder once; a picture that is missing, and one that arrives late.
#include <gtest/gtest.h>

#include <fstream>

#include "engine/prefs.h"
#include "puzzle_scene.h"

namespace bv::test {
namespace {

namespace fs = std::filesystem;

void solve_by_hints(PuzzleScene& f) {
  for (std::size_t i = 0; i < f.area().slot_count(); ++i) f.press_puzzle_hint();
}

TEST(WordPuzzles, OpenFromTheMainLevelListWithoutTheQuestionsToolsAndLeaveBothWays) {
  ListService service;
  PuzzleAssets assets({"KEY", "AXE", "EYE"});
  PuzzleScene f(service, assets);
  for (const bool by_key : {false, true}) {
    f.open_puzzles();
    ASSERT_TRUE(f.node("UI/playArea").visible());
    EXPECT_TRUE(f.node(PuzzleScene::kArea).visible());
    EXPECT_FALSE(f.node("UI/mainLevel").visible());
    for (const char* hidden : {"questionArea", "ansQueArea", "lives", "tools", "levelComplete"})
      EXPECT_FALSE(f.node(std::string("UI/playArea/") + hidden).visible()) << hidden;
    EXPECT_EQ(f.node("UI/playArea/header/title").text->text, "Word puzzles");
    if (by_key) {
      f.back_key();
    } else {
      f.tap(f.node("UI/playArea/header/backButton"));
      f.tap(f.node("UI/playArea/header/backButton"));  // pressed twice: still one step back
      f.wait(0.3);
    }
    EXPECT_FALSE(f.node("UI/playArea").visible()) << by_key;
    EXPECT_TRUE(f.node("UI/mainLevel").visible()) << by_key;
    EXPECT_FALSE(f.node(PuzzleScene::kArea).active()) << "hidden with the play area";
  }
  EXPECT_EQ(service.count("sub_levels"), 0) << "the way back asks for no list";
  EXPECT_EQ(f.area().questionNo, 1) << "the second showing set up the next puzzle";

  // A sub level played afterwards gets its question mode with its lives and tools again.
  f.open(PlayScene::kTextLevel, questions(service, 2));
  for (const char* shown : {"ansQueArea", "lives", "tools"}) EXPECT_TRUE(f.node(std::string("UI/playArea/") + shown).visible()) << shown;
  EXPECT_FALSE(f.node(PuzzleScene::kArea).visible());
}

TEST(WordPuzzles, SolvedByHintsTheNextFollowsASecondLaterAndTheFirstAfterTheLast) {
  ListService service;
  PuzzleAssets assets({"KEY", "AXE"});
  PuzzleScene f(service, assets);
  f.open_puzzles();
  const std::string count = std::string(PuzzleScene::kArea) + "/puzzleCount";
  const std::pair<std::string, std::int32_t> steps[] = {{"KEY", 1}, {"AXE", 0}, {"KEY", 1}};
  for (const auto& [word, next] : steps) {
    ASSERT_EQ(f.area().answer, word);
    EXPECT_EQ(f.node(count).text->text, std::to_string(f.area().questionNo + 1) + " / 2");
    solve_by_hints(f);
    ASSERT_TRUE(f.area().isDone) << word;
    EXPECT_EQ(PPManager::Store(f.scene)->get_int(AbcdArea::kNextPuzzleKey, -1), next) << "stored when solved";
    f.wait(0.95);
    EXPECT_EQ(f.area().answer, word) << "the solved word stays a second";
    f.wait(0.1);
  }
  EXPECT_EQ(f.area().answer, "AXE");
}

TEST(WordPuzzles, ANewRunContinuesAtThePuzzleAfterTheLastSolved) {
  ListService service;
  PuzzleAssets assets({"KEY", "AXE", "EYE", "BED"});
  const fs::path data = GameScene::fresh_data_folder();
  {
    PuzzleScene f(service, assets, data);
    f.open_puzzles();
    solve_by_hints(f);
    f.wait(1.05);
    ASSERT_EQ(f.area().answer, "AXE");
    solve_by_hints(f);
    f.wait(1.05);
    ASSERT_EQ(f.area().answer, "EYE");  // left unsolved
  }
  {
    PuzzleScene f(service, assets, data);
    f.open_puzzles();
    EXPECT_EQ(f.area().answer, "EYE");
  }
  {
    // A stored index past the list's end (the list has grown shorter) starts it again.
    engine::Log log;
    engine::Prefs((data / "prefs.sqlite").string(), log).set_int(AbcdArea::kNextPuzzleKey, 9);
    PuzzleScene f(service, assets, data);
    f.open_puzzles();
    EXPECT_EQ(f.area().answer, "KEY");
  }
  fs::remove_all(data);
}

TEST(WordPuzzles, PicturesAreCopiedIntoQuizGameOnceAndAMissingOneLeavesTheLastPicture) {
  ListService service;
  PuzzleAssets assets({"KEY", "AXE", "EYE"}, {1});
  const fs::path data = GameScene::fresh_data_folder();
  fs::create_directories(data / "QuizGame");
  std::ofstream(data / "QuizGame" / "p2.png") << "kept as it is";
  PuzzleScene f(service, assets, data);
  f.open_puzzles();
  EXPECT_TRUE(fs::exists(data / "QuizGame" / "p0.png"));
  EXPECT_FALSE(fs::exists(data / "QuizGame" / "p1.png"));
  std::ifstream kept(data / "QuizGame" / "p2.png");
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(kept), {}), "kept as it is") << "a file there is left alone";
  for (const auto& file : fs::directory_iterator(data / "QuizGame"))
    EXPECT_EQ(file.path().extension(), ".png") << "no temporary file is left: " << file.path();
  EXPECT_EQ(f.lines_among({"file://" + data.string() + "/QuizGame/p0.png"}).size(), 1u);
  EXPECT_EQ(f.lines_among({"AbcdArea : no picture " + (assets.root / "puzzles" / "pictures" / "p1.png").string() + " to copy"}).size(), 1u);

  const auto& picture = f.node(std::string(PuzzleScene::kArea) + "/stage/frame/img").raw_image->texture;
  ASSERT_TRUE(picture);
  EXPECT_EQ(picture->width, 2);
  const engine::Texture first = picture;
  solve_by_hints(f);
  f.wait(1.05);
  ASSERT_EQ(f.area().answer, "AXE");
  EXPECT_EQ(f.lines_among({"GetTexture : cannot read " + data.string() + "/QuizGame/p1.png"}).size(), 1u);
  EXPECT_EQ(f.node(std::string(PuzzleScene::kArea) + "/stage/frame/img").raw_image->texture, first) << "the last picture stays";
  solve_by_hints(f);
  EXPECT_TRUE(f.area().isDone) << "the puzzle is playable all the same";
  f.wait(1.05);
  ASSERT_EQ(f.area().answer, "EYE");
  bool reported = false;
  for (const auto& line : f.lines) reported |= line.rfind("GetTexture : " + data.string() + "/QuizGame/p2.png is not a picture", 0) == 0;
  EXPECT_TRUE(reported) << "a file that is no picture is reported";
  fs::remove_all(data);
}

TEST(WordPuzzles, APictureThatArrivesAfterItsPuzzleIsShownIsCopiedInAndShown) {
  ListService service;
  PuzzleAssets assets({"KEY", "AXE"}, {0});
  const fs::path data = GameScene::fresh_data_folder();
  PuzzleScene f(service, assets, data);
  f.open_puzzles();
  ASSERT_EQ(f.area().answer, "KEY");
  const fs::path stored = data / "QuizGame" / "p0.png";
  const std::string missing = "GetTexture : cannot read " + stored.string();
  f.wait(1.2);
  EXPECT_FALSE(fs::exists(stored));
  // As a web page's package of the puzzles' pictures lands after its first frame.
  std::ofstream(assets.root / "puzzles" / "pictures" / "p0.png", std::ios::binary) << png_of(7, 3, 1);
  f.wait(0.6);
  EXPECT_TRUE(fs::exists(stored));
  const engine::Texture& picture = f.node(std::string(PuzzleScene::kArea) + "/stage/frame/img").raw_image->texture;
  ASSERT_TRUE(picture);
  EXPECT_EQ(picture->width, 7);
  EXPECT_EQ(f.lines_among({missing}).size(), 1u) << "looked for again without a line each time";
  fs::remove_all(data);
}

}  // namespace
}  // namespace bv::test
