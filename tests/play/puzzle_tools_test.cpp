// The bomb and the hint of the letter puzzles: decoys disabled in ascending position and
// counted afresh for each puzzle, a bomb with no decoy, the hint's letter in the first empty
// slot, and the hint whose tile sits in a wrong slot already. Neither takes a bomb or a pass.
#include <gtest/gtest.h>

#include "economy/counter_panels.h"
#include "puzzle_scene.h"

namespace bv::test {
namespace {

std::vector<std::size_t> disabled(PuzzleScene& f) {
  std::vector<std::size_t> out;
  for (std::size_t p = 0; p < f.area().tile_count(); ++p)
    if (!f.tile(p).button->interactable) out.push_back(p);
  return out;
}

std::vector<std::size_t> decoys(PuzzleScene& f, std::size_t first, std::size_t count) {
  std::vector<std::size_t> out;
  for (std::size_t k = first; k < first + count; ++k) out.push_back(static_cast<std::size_t>(f.area().removeNum.at(k)));
  return out;
}

TEST(PuzzleBomb, DisablesDecoysInAscendingOrderAndStartsAgainWithEachPuzzle) {
  ListService service;
  PuzzleAssets assets({"DOG", "ELEPHANT", "AMBIDEXTROUSLY"});
  PuzzleScene f(service, assets);
  f.set_counter("BOMB", 0);
  f.open_puzzles();
  f.press_puzzle_bomb();
  f.press_puzzle_bomb();
  EXPECT_EQ(disabled(f), decoys(f, 0, 2));
  for (std::size_t p : decoys(f, 0, 2)) EXPECT_NE(PuzzleScene::text(f.tile(p)), "") << "a disabled decoy keeps its letter";
  EXPECT_EQ(f.tile(decoys(f, 0, 2)[0]).image->color.a, 100) << "and is drawn faded";
  f.spell();
  ASSERT_TRUE(f.area().isDone);
  f.press_puzzle_bomb();  // the bomb still works on a solved word
  EXPECT_EQ(f.area().removeCounter, 3);
  f.wait(1.05);

  ASSERT_EQ(f.area().answer, "ELEPHANT");
  EXPECT_EQ(f.area().removeCounter, 0);
  f.press_puzzle_bomb();
  EXPECT_EQ(disabled(f), decoys(f, 0, 1)) << "the next puzzle's first decoy";
  for (int i = 0; i < 8; ++i) f.press_puzzle_bomb();
  EXPECT_EQ(disabled(f), decoys(f, 0, 6)) << "six decoys, then nothing more";
  f.spell();
  EXPECT_TRUE(f.area().isDone) << "the word's own tiles were never disabled";
  f.wait(1.05);

  ASSERT_EQ(f.area().answer, "AMBIDEXTROUSLY");
  const std::size_t clicks = f.clicks();
  f.press_puzzle_bomb();
  EXPECT_TRUE(disabled(f).empty()) << "no decoy: only the sound";
  EXPECT_EQ(f.clicks(), clicks + 1);
  // The counter before each press: 0 1 2 for the first word, 0 1 2 3 4 5 6 6 6, then 0.
  EXPECT_EQ(f.lines_among({"0", "1", "2"}).size(), 7u);
  EXPECT_EQ(BombPanel::GetBomb(f.scene), 0) << "no bomb is taken";
  EXPECT_FALSE(f.node("UI/playArea/tools").visible()) << "the question modes' bomb and pass are not shown";
}

TEST(PuzzleHint, PlacesTheRightLetterInTheFirstEmptySlotAndSolvesOnlyFromRightLetters) {
  ListService service;
  PuzzleAssets assets({"LEMON", "KEY"});
  PuzzleScene f(service, assets);
  f.set_counter("PASS", 0);
  f.open_puzzles();
  f.press_tile(static_cast<std::size_t>(f.area().randNum[0]));
  f.press_puzzle_hint();
  EXPECT_EQ(f.slots(), "LE___");
  f.press_slot(0);
  f.press_puzzle_hint();
  EXPECT_EQ(f.slots(), "LE___") << "the gap is the first empty slot";
  // A wrong letter in slot 2, then hints fill 3 and 4: the word is not solved.
  std::size_t wrong = 0;
  for (const std::int32_t p : f.area().removeNum)
    if (PuzzleScene::text(f.tile(static_cast<std::size_t>(p))) != "M") wrong = static_cast<std::size_t>(p);
  f.press_tile(wrong);
  f.press_puzzle_hint();
  f.press_puzzle_hint();
  EXPECT_FALSE(f.area().isDone);
  const std::string full = f.slots();
  f.press_puzzle_hint();
  EXPECT_EQ(f.slots(), full) << "every slot filled: the hint places nothing";
  f.press_slot(2);
  f.press_puzzle_hint();
  EXPECT_EQ(f.slots(), "LEMON");
  EXPECT_TRUE(f.area().isDone);
  EXPECT_EQ(PassPanel::GetPass(f.scene), 0) << "no pass is taken";
}

// The hint's tile may hold its letter in another slot: the letter comes back from there and
// goes into the hinted slot, so the word can always be finished by hints.
TEST(PuzzleHint, ATileAlreadyInAWrongSlotIsMovedIntoTheHintedSlot) {
  ListService service;
  PuzzleAssets assets({"KEY"});
  PuzzleScene f(service, assets);
  f.open_puzzles();
  // E goes into slot 0, Y into slot 1; the first empty slot is 2, whose letter Y sits in slot 1.
  f.press_tile(static_cast<std::size_t>(f.area().randNum[1]));
  f.press_tile(static_cast<std::size_t>(f.area().randNum[2]));
  EXPECT_EQ(f.slots(), "EY_");
  f.press_puzzle_hint();
  EXPECT_EQ(f.slots(), "E_Y") << "Y came back from slot 1 and went into slot 2";
  EXPECT_EQ(PuzzleScene::text(f.tile_of_letter(2)), "");
  EXPECT_FALSE(f.tile_of_letter(2).button->interactable);
  ASSERT_EQ(f.area().rememberEmpty.size(), 2u);
  EXPECT_EQ(f.area().rememberEmpty.back().lock()->name(), "2");
  // Hints alone finish it: slot 1 takes E back from slot 0, then slot 0 takes K.
  f.press_puzzle_hint();
  EXPECT_EQ(f.slots(), "_EY");
  f.press_puzzle_hint();
  EXPECT_EQ(f.slots(), "KEY");
  EXPECT_TRUE(f.area().isDone);
  for (std::size_t p = 0; p < f.area().tile_count(); ++p) {
    const bool used = !f.tile(p).button->interactable;
    EXPECT_EQ(PuzzleScene::text(f.tile(p)).empty(), used) << "tile " << p << ": a letter is on its tile or in a slot, never lost";
  }
}

}  // namespace
}  // namespace bv::test
