// Letter puzzles, set up and spelled by taps: the tiles a word gets, where its letters lie, the
// slots and tiles by name, repeated letters and decoys that the word also uses, a tap with
// every slot filled, taps on empty and filled slots, and the second's wait after a solved word.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "play/letter_tiles.h"
#include "puzzle_scene.h"

namespace bv::test {
namespace {

struct TileCase {
  std::string word;
  std::size_t tiles;
  std::size_t decoys;
};

TEST(LetterPuzzle, AWordGetsItsTilesWithItsLettersWhereRandNumSaysAndDistinctDecoys) {
  const TileCase cases[] = {
      {"CAT", 6, 3}, {"ELEPHANT", 14, 6}, {"AMBIDEXTROUSLY", 14, 0}, {"INTERNATIONALISATION", 20, 0}};
  for (const TileCase& c : cases) {
    ListService service;
    PuzzleAssets assets({c.word});
    PuzzleScene f(service, assets);
    f.open_puzzles();
    AbcdArea& area = f.area();
    ASSERT_EQ(area.tile_count(), c.tiles) << c.word;
    ASSERT_EQ(area.slot_count(), c.word.size()) << c.word;
    EXPECT_EQ(area.removeNum.size(), c.decoys) << c.word;
    EXPECT_TRUE(std::is_sorted(area.removeNum.begin(), area.removeNum.end())) << c.word;
    std::string spelled;
    for (std::size_t j = 0; j < c.word.size(); ++j) spelled += PuzzleScene::text(f.tile_of_letter(j));
    EXPECT_EQ(spelled, c.word);
    std::set<std::string> decoy_letters;
    for (const std::int32_t p : area.removeNum) decoy_letters.insert(PuzzleScene::text(f.tile(static_cast<std::size_t>(p))));
    EXPECT_EQ(decoy_letters.size(), c.decoys) << c.word << ": decoys are distinct letters";
    for (std::size_t p = 0; p < c.tiles; ++p) {
      EXPECT_EQ(f.tile(p).name(), std::to_string(p));
      const std::string letter = PuzzleScene::text(f.tile(p));
      EXPECT_TRUE(letter.size() == 1 && letter[0] >= 'A' && letter[0] <= 'Z') << c.word << " tile " << p << " '" << letter << "'";
    }
    for (std::size_t i = 0; i < c.word.size(); ++i) EXPECT_EQ(f.slot(i).name(), std::to_string(i));
    EXPECT_EQ(f.slots(), std::string(c.word.size(), '_'));
    const auto logged = f.lines_among({std::to_string(c.word.size()), std::to_string(c.tiles)});
    EXPECT_EQ(logged, (std::vector<std::string>{std::to_string(c.word.size()), std::to_string(c.tiles)})) << c.word;
    EXPECT_EQ(f.lines_among({"removeNum : " + std::to_string(c.decoys ? area.removeNum.back() : -1)}).size(), c.decoys ? 1u : 0u);
  }
}

TEST(LetterPuzzle, ShownLettersFollowTheCodeTable) {
  const std::pair<int, char> table[] = {{1, 'A'}, {26, 'Z'}, {65, 'A'}, {90, 'Z'}, {91, '['}, {92, '\\'}, {97, 'A'}, {122, 'Z'}};
  for (const auto& [code, letter] : table) EXPECT_EQ(letter_tiles::shown_letter(code), letter) << code;
  const std::pair<int, int> counts[] = {{1, 2}, {7, 14}, {8, 14}, {14, 14}, {15, 15}, {26, 26}};
  for (const auto& [letters, tiles] : counts) EXPECT_EQ(letter_tiles::tile_count(letters), tiles) << letters;
}

// Either tile of a repeated letter fills either slot; a decoy showing a letter of the word
// serves as well as the word's own tile.
TEST(LetterPuzzle, RepeatedLettersAndDecoysThatTheWordUsesStillSolve) {
  ListService service;
  PuzzleAssets assets({"BOOK", "CAT"});
  PuzzleScene f(service, assets);
  f.open_puzzles();
  f.press_tile(static_cast<std::size_t>(f.area().randNum[0]));
  f.press_tile(static_cast<std::size_t>(f.area().randNum[2]));  // the second O first
  f.press_tile(static_cast<std::size_t>(f.area().randNum[1]));
  f.press_tile(static_cast<std::size_t>(f.area().randNum[3]));
  EXPECT_EQ(f.slots(), "BOOK");
  EXPECT_TRUE(f.area().isDone);

  // CAT again and again until a decoy shows one of its letters.
  f.wait(1.05);
  AbcdArea& area = f.area();
  std::optional<std::size_t> decoy;
  for (int tries = 0; tries < 60 && !decoy; ++tries) {
    if (tries > 0) {
      area.questionNo = 0;  // the next set-up is CAT again
      area.ChangeQuestion();
      f.frames(1);
    }
    for (const std::int32_t p : area.removeNum)
      if (std::string("CAT").find(PuzzleScene::text(f.tile(static_cast<std::size_t>(p)))) != std::string::npos)
        decoy = static_cast<std::size_t>(p);
  }
  ASSERT_TRUE(decoy) << "no decoy showed C, A or T in 60 set-ups";
  const std::string letter = PuzzleScene::text(f.tile(*decoy));
  for (std::size_t j = 0; j < 3; ++j)
    f.press_tile(std::string(1, "CAT"[j]) == letter ? *decoy : static_cast<std::size_t>(area.randNum[j]));
  EXPECT_EQ(f.slots(), "CAT");
  EXPECT_TRUE(area.isDone) << "the decoy " << letter << " spelled the word";
}

TEST(LetterPuzzle, TapsOnFullRowsEmptySlotsAndAMiddleSlot) {
  ListService service;
  PuzzleAssets assets({"CAT"});
  PuzzleScene f(service, assets);
  f.open_puzzles();
  AbcdArea& area = f.area();
  // Wrong order, every slot filled: a fourth tap moves nothing and leaves the puzzle unsolved.
  const auto c = static_cast<std::size_t>(area.randNum[0]), a = static_cast<std::size_t>(area.randNum[1]),
             t = static_cast<std::size_t>(area.randNum[2]);
  const auto d = static_cast<std::size_t>(area.removeNum[0]);
  const std::string decoy = PuzzleScene::text(f.tile(d));
  f.press_tile(t);
  f.press_tile(a);
  f.press_tile(c);
  EXPECT_EQ(f.slots(), "TAC");
  const std::size_t before = f.clicks();
  f.press_tile(d);
  EXPECT_EQ(f.slots(), "TAC");
  EXPECT_EQ(PuzzleScene::text(f.tile(d)), decoy) << "the tile keeps its letter";
  EXPECT_TRUE(f.tile(d).button->interactable);
  EXPECT_EQ(f.clicks(), before + 1) << "the tap still sounds";
  EXPECT_FALSE(area.isDone);

  // The middle slot back to its tile: the gap stays and is the next one filled.
  f.press_slot(1);
  EXPECT_EQ(f.slots(), "T_C");
  EXPECT_EQ(PuzzleScene::text(f.tile(a)), "A");
  EXPECT_TRUE(f.tile(a).button->interactable);
  EXPECT_EQ(area.rememberABCD.size(), 2u);
  const std::size_t clicks = f.clicks();
  f.press_slot(1);
  EXPECT_EQ(f.clicks(), clicks) << "an empty slot makes no sound";
  EXPECT_EQ(f.slots(), "T_C");
  f.press_tile(d);
  EXPECT_EQ(f.slots(), "T" + decoy + "C");
  EXPECT_FALSE(f.tile(d).button->interactable);
  EXPECT_EQ(PuzzleScene::text(f.tile(d)), "");

  // Emptied and spelled right: solved, and only a second later the next puzzle.
  for (std::size_t i = 0; i < 3; ++i) f.press_slot(i);
  EXPECT_EQ(f.slots(), "___");
  f.spell();
  EXPECT_EQ(f.slots(), "CAT");
  ASSERT_TRUE(area.isDone);
  EXPECT_TRUE(f.node(std::string(PuzzleScene::kArea) + "/stage/frame/solvedMark").active());
  EXPECT_EQ(f.slot(0).image->sprite->path, "play/letter_slot_solved");
  const std::size_t solved_clicks = f.clicks();
  f.press_slot(0);
  EXPECT_EQ(f.slots(), "CAT") << "a solved word takes no taps";
  EXPECT_EQ(f.clicks(), solved_clicks);
  f.wait(0.95);
  EXPECT_EQ(f.slots(), "CAT");
  f.wait(0.1);
  EXPECT_FALSE(area.isDone);
  EXPECT_EQ(f.slots(), "___");
  EXPECT_FALSE(f.node(std::string(PuzzleScene::kArea) + "/stage/frame/solvedMark").active());
  EXPECT_EQ(f.slot(0).image->sprite->path, "play/letter_slot");
}

}  // namespace
}  // namespace bv::test
