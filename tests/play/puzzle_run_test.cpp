// The word puzzles as a run of the game has them: opened from the main level list and left by
// Back or the back key; puzzle after puzzle and the first again after the last; the next
// puzzle kept in the preference store and continued at by a new run; each picture copied into
// the data folder when its puzzle is shown or next, never all at once; a picture that is
// missing, and one that arrives late (as a web page fetches them).
#include <gtest/gtest.h>

#include <fstream>

#include "engine/prefs.h"
#include "platform/files/asset_source.h"
#include "puzzle_scene.h"

namespace bv::test {
namespace {

namespace fs = std::filesystem;

// Plays word puzzles over a small made-up asset folder, where the word at index i has the picture
// p<i>.png. solve_by_hints presses the hint once for each slot of the word now shown, three times
// for KEY, so it is called anew for every word. Solving stores the index of the next puzzle at
// once, and the area moves on to it a second later, which is why a wait of 1.05 s follows. Tests
// that look into the data folder or use it for several runs make their own and remove it at the
// end.
void solve_by_hints(PuzzleScene& f) {
  for (std::size_t i = 0; i < f.area().slot_count(); ++i) f.press_puzzle_hint();
}

TEST(WordPuzzles, OpenFromTheMainLevelListWithoutTheQuestionsToolsAndLeaveBothWays) {
  ListService service;
  PuzzleAssets assets({"KEY", "AXE", "EYE"});
  PuzzleScene f(service, assets);
  // Both ways out are tried in one scene, so the second pass also opens the puzzles again after
  // they were left.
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
      // These 18 frames leave time for a wrong second step back to show.
      f.wait(0.3);
    }
    EXPECT_FALSE(f.node("UI/playArea").visible()) << by_key;
    EXPECT_TRUE(f.node("UI/mainLevel").visible()) << by_key;
    EXPECT_FALSE(f.node(PuzzleScene::kArea).active()) << "hidden with the play area";
  }
  EXPECT_EQ(service.count("sub_levels"), 0) << "the way back asks for no list";
  // Nothing was solved, yet the index went from 0 to 1: opening again within a run moves on by
  // itself.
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
  // Each word with the index stored once it is solved. KEY at 0 stores 1; AXE at 1 is the last of
  // two, so the index wraps to 0 and KEY comes again.
  const std::pair<std::string, std::int32_t> steps[] = {{"KEY", 1}, {"AXE", 0}, {"KEY", 1}};
  for (const auto& [word, next] : steps) {
    ASSERT_EQ(f.area().answer, word);
    // questionNo counts from 0 and the label from 1, so KEY shows "1 / 2".
    EXPECT_EQ(f.node(count).text->text, std::to_string(f.area().questionNo + 1) + " / 2");
    solve_by_hints(f);
    ASSERT_TRUE(f.area().isDone) << word;
    // The default is -1 because 0 is a real index and must not be mistaken for nothing stored.
    EXPECT_EQ(PPManager::Store(f.scene)->get_int(AbcdArea::kNextPuzzleKey, -1), next) << "stored when solved";
    // 57 frames fall just short of a second and the 6 after them pass it, so the change is pinned
    // between 0.95 s and 1.05 s.
    f.wait(0.95);
    EXPECT_EQ(f.area().answer, word) << "the solved word stays a second";
    f.wait(0.1);
  }
  EXPECT_EQ(f.area().answer, "AXE");
}

TEST(WordPuzzles, ANewRunContinuesAtThePuzzleAfterTheLastSolved) {
  ListService service;
  PuzzleAssets assets({"KEY", "AXE", "EYE", "BED"});
  // All three runs share this folder. Each scene lives in its own block, so it is gone before the
  // next one opens the same store.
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
    // Solving AXE stored 2, which is EYE. Showing EYE did not move the stored index, so the
    // unsolved word comes back.
    EXPECT_EQ(f.area().answer, "EYE");
  }
  {
    // A stored index past the list's end (the list has grown shorter) starts it again.
    engine::Log log;
    // The temporary Prefs is destroyed at the end of this statement, before the scene opens the
    // same file. Index 9 lies outside the four words, whose indices are 0 to 3.
    engine::Prefs((data / "prefs.sqlite").string(), log).set_int(AbcdArea::kNextPuzzleKey, 9);
    PuzzleScene f(service, assets, data);
    f.open_puzzles();
    EXPECT_EQ(f.area().answer, "KEY");
  }
  fs::remove_all(data);
}

TEST(WordPuzzles, PicturesAreCopiedIntoQuizGameAsTheirPuzzlesComeAndAMissingOneLeavesTheLastPicture) {
  ListService service;
  // The second argument names the pictures left out, here p1.png, the one for AXE.
  PuzzleAssets assets({"KEY", "AXE", "EYE", "OWL"}, {1});
  const fs::path data = GameScene::fresh_data_folder();
  fs::create_directories(data / "QuizGame");
  // Serves two checks: the text must survive the copying, and later, when EYE is shown, it must be
  // reported as no picture.
  std::ofstream(data / "QuizGame" / "p2.png") << "kept as it is";
  PuzzleScene f(service, assets, data);
  f.open_puzzles();
  EXPECT_TRUE(fs::exists(data / "QuizGame" / "p0.png")) << "the shown puzzle's";
  EXPECT_FALSE(fs::exists(data / "QuizGame" / "p1.png"));
  EXPECT_FALSE(fs::exists(data / "QuizGame" / "p3.png")) << "not copied before its turn";
  std::ifstream kept(data / "QuizGame" / "p2.png");
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(kept), {}), "kept as it is") << "a file there is left alone";
  for (const auto& file : fs::directory_iterator(data / "QuizGame"))
    EXPECT_EQ(file.path().extension(), ".png") << "no temporary file is left: " << file.path();
  EXPECT_EQ(f.lines_among({"file://" + data.string() + "/QuizGame/p0.png"}).size(), 1u);
  const std::string missing = "GetTexture : no picture puzzles/pictures/p1.png (cannot read " +
                              (assets.root / "puzzles" / "pictures" / "p1.png").string() + ")";
  EXPECT_EQ(f.lines_among({missing}).size(), 1u) << "the next puzzle's, looked for ahead";

  const auto& picture = f.node(std::string(PuzzleScene::kArea) + "/stage/frame/img").raw_image->texture;
  ASSERT_TRUE(picture);
  EXPECT_EQ(picture->width, 2);
  // picture refers to the node's own field and would follow any change, so the texture is copied
  // here to compare with later.
  const engine::Texture first = picture;
  solve_by_hints(f);
  f.wait(1.05);
  ASSERT_EQ(f.area().answer, "AXE");
  EXPECT_EQ(f.lines_among({missing}).size(), 2u) << "looked for again when its puzzle is shown";
  EXPECT_EQ(f.node(std::string(PuzzleScene::kArea) + "/stage/frame/img").raw_image->texture, first) << "the last picture stays";
  solve_by_hints(f);
  EXPECT_TRUE(f.area().isDone) << "the puzzle is playable all the same";
  f.wait(1.05);
  ASSERT_EQ(f.area().answer, "EYE");
  bool reported = false;
  // Only the start of the line is compared, as more text may follow it.
  for (const auto& line : f.lines) reported |= line.rfind("GetTexture : " + data.string() + "/QuizGame/p2.png is not a picture", 0) == 0;
  EXPECT_TRUE(reported) << "a file that is no picture is reported";
  EXPECT_TRUE(fs::exists(data / "QuizGame" / "p3.png")) << "the next puzzle's, ahead";
  fs::remove_all(data);
}

// The asset source of a web page: each picture fetched from the page's folder, answered later.
struct HeldSource final : platform::AssetSource {
  // Requests in the order they were made, each with its callback. None is removed, so an index
  // stays good for the whole test and the size is the number of requests so far.
  std::vector<std::pair<std::string, Done>> asked;
  // Returns without calling done, so the game goes on with the picture still to come.
  void get(const std::string& path, Done done) override { asked.emplace_back(path, std::move(done)); }
  std::vector<std::string> paths() const {
    std::vector<std::string> out;
    for (const auto& [path, done] : asked) out.push_back(path);
    return out;
  }
  // Runs the callback of request i at once, so its effects can be checked with no frame between.
  // Without bytes it reports the problem "offline", which the log then shows in brackets. An index
  // not yet asked for throws.
  void answer(std::size_t i, std::optional<std::string> png) {
    Got got;
    if (png) got.bytes = std::vector<std::uint8_t>(png->begin(), png->end());
    else got.problem = "offline";
    asked.at(i).second(std::move(got));
  }
};

TEST(WordPuzzles, OnlyTheShownAndTheNextPicturesAreFetchedAndOneIsShownWhenItArrives) {
  ListService service;
  PuzzleAssets assets({"KEY", "AXE", "EYE", "OWL", "COW"});
  const fs::path data = GameScene::fresh_data_folder();
  PuzzleScene f(service, assets, data);
  auto source = std::make_shared<HeldSource>();
  // Must come before open_puzzles(), which already asks for the first two pictures.
  f.scene.services().put<platform::AssetSource>(source);
  f.open_puzzles();
  ASSERT_EQ(f.area().answer, "KEY");
  // Reads the node again at each call, so it gives the texture shown at that moment; it may be
  // empty before the first picture arrives.
  const auto img = [&]() -> const engine::Texture& { return f.node(std::string(PuzzleScene::kArea) + "/stage/frame/img").raw_image->texture; };
  EXPECT_EQ(source->paths(), (std::vector<std::string>{"puzzles/pictures/p0.png", "puzzles/pictures/p1.png"}));

  // Each picture has its own width, 8 for p1, 7 for p0 and 9 for p2, so the width tells which one
  // is shown.
  source->answer(1, png_of(8, 3, 1));  // the next puzzle's first: kept, not shown
  EXPECT_TRUE(fs::exists(data / "QuizGame" / "p1.png"));
  EXPECT_FALSE(img() && img()->width == 8);
  source->answer(0, png_of(7, 3, 1));
  EXPECT_TRUE(fs::exists(data / "QuizGame" / "p0.png"));
  ASSERT_TRUE(img());
  EXPECT_EQ(img()->width, 7) << "shown as it arrives";

  solve_by_hints(f);
  f.wait(1.05);
  ASSERT_EQ(f.area().answer, "AXE");
  EXPECT_EQ(img()->width, 8) << "from the data folder";
  EXPECT_EQ(source->asked.size(), 3u) << "p1 was there: only the next one, p2, is asked for";
  EXPECT_EQ(source->asked.back().first, "puzzles/pictures/p2.png");

  solve_by_hints(f);
  f.wait(1.05);
  ASSERT_EQ(f.area().answer, "EYE");
  // p2 was asked for while AXE was shown and is still unanswered, so showing EYE adds only p3, the
  // next one.
  EXPECT_EQ(source->paths(), (std::vector<std::string>{"puzzles/pictures/p0.png", "puzzles/pictures/p1.png",
                                                       "puzzles/pictures/p2.png", "puzzles/pictures/p3.png"}))
      << "p2 on its way already is not asked for twice";
  EXPECT_EQ(img()->width, 8) << "the last picture until its own arrives";
  // EYE is the word on show by now, so p2 goes straight to the screen, unlike p1, which came
  // before its turn.
  source->answer(2, png_of(9, 3, 1));
  EXPECT_EQ(img()->width, 9);

  // A failed request no longer counts as on its way, so p3 can be asked for again once OWL is
  // shown.
  source->answer(3, std::nullopt);
  EXPECT_EQ(f.lines_among({"GetTexture : no picture puzzles/pictures/p3.png (offline)"}).size(), 1u);
  solve_by_hints(f);
  f.wait(1.05);
  ASSERT_EQ(f.area().answer, "OWL");
  // The four requests so far are followed by p3 at index 4 and p4 at index 5.
  EXPECT_EQ(source->asked.size(), 6u) << "p3 asked for again when shown, and p4 ahead";
  EXPECT_EQ(source->asked[4].first, "puzzles/pictures/p3.png");
  EXPECT_FALSE(fs::exists(data / "QuizGame" / "p4.png")) << "not copied before its answer";
  fs::remove_all(data);
}

}  // namespace
}  // namespace bv::test
