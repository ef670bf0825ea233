// The bomb: it hides the first wrong answer still shown, top to bottom, and answers by itself
// in the picture mode only when the answer it hid was the third, in the text mode once it was
// the third or below (or none was left to hide).
#include <gtest/gtest.h>

#include "play_scene.h"

namespace bv::test {
namespace {

struct BombCase {
  int main_level;
  int right;                // place of the right answer, 1 to 4 from the top
  std::vector<int> wrongs;  // answers pressed (and lost) before the bombs
  int presses;
  std::vector<std::vector<int>> hides;  // what each bomb hid
  int answered_after;                   // the bomb that answered (0: none did)
};

std::string describe(const BombCase& c) {
  std::string out = c.main_level > 8 ? "picture" : "text";
  out += ", right at " + std::to_string(c.right) + ", wrongs given:";
  for (int w : c.wrongs) out.append(" ").append(std::to_string(w));
  return out;
}

TEST(Bomb, HidesWrongAnswersInOrderAndAnswersByTheModesRule) {
  constexpr int P = PlayScene::kPictureLevel;
  constexpr int T = PlayScene::kTextLevel;
  const BombCase cases[] = {
      {P, 1, {}, 2, {{2}, {3}}, 2},
      {P, 2, {}, 2, {{1}, {3}}, 2},
      {P, 3, {}, 4, {{1}, {2}, {4}, {}}, 0},  // the fourth hides nothing and is still taken
      {P, 4, {}, 3, {{1}, {2}, {3}}, 3},
      {P, 1, {2, 3}, 1, {{4}}, 0},
      {P, 2, {1}, 1, {{3}}, 1},
      {P, 2, {1, 3, 4}, 1, {{}}, 0},
      {T, 1, {}, 2, {{2}, {3}}, 2},
      {T, 2, {}, 2, {{1}, {3}}, 2},
      {T, 3, {}, 3, {{1}, {2}, {4}}, 3},
      {T, 4, {}, 3, {{1}, {2}, {3}}, 3},
      {T, 1, {2, 3}, 1, {{4}}, 1},
      {T, 2, {1, 3, 4}, 1, {{}}, 1},
  };
  for (const BombCase& c : cases) {
    ListService service;
    PlayScene f(service);
    f.open(c.main_level, {question(service.picture("q1"), {"R", "W1", "W2", "W3"}, "R"), question(service.picture("q2"), {"R", "W1", "W2", "W3"}, "R")});
    std::vector<std::string> labels = {"W1", "W2", "W3"};
    labels.insert(labels.begin() + (c.right - 1), "R");
    f.relabel(labels);
    for (int w : c.wrongs) {
      f.press(w);
      f.wait(1.05);
    }
    int answered_after = 0;
    for (int b = 1; b <= c.presses; ++b) {
      const auto before = f.hidden();
      f.press_bomb();
      std::vector<int> hid;
      for (int pos : f.hidden())
        if (std::find(before.begin(), before.end(), pos) == before.end()) hid.push_back(pos);
      EXPECT_EQ(hid, c.hides.at(static_cast<std::size_t>(b) - 1)) << describe(c) << ", bomb " << b;
      if (!f.mode().isWorking && answered_after == 0) answered_after = b;
    }
    EXPECT_EQ(answered_after, c.answered_after) << describe(c);
    EXPECT_EQ(BombPanel::GetBomb(f.scene), 5 - c.presses) << describe(c);
    f.wait(0.55);
    const bool answered = c.answered_after > 0;
    EXPECT_EQ(f.sprite_at(c.right), answered ? "play/answer_right" : "play/answer_normal") << describe(c);
    EXPECT_EQ(LifePanel::GetLife(f.scene), 5 - static_cast<int>(c.wrongs.size())) << describe(c) << ": the bomb costs no life";
  }
}

}  // namespace
}  // namespace bv::test
