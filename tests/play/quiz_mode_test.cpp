// The question modes as a player meets them: the answers in a random rotation, the judging with
// its waits, sprites, marks and sounds, every play starting at its first question, and what
// happens without lives, bombs or passes.
#include <gtest/gtest.h>

#include <map>
#include <set>

#include "catalogue/cache_file_name.h"
#include "economy/purchase_items.h"
#include "play/play_area.h"
#include "play/question_area.h"
#include "play_scene.h"
#include "shell/show_toast.h"

namespace bv::test {
namespace {

using Texts = std::vector<std::string>;


// Counts whole-line matches only; a line that merely contains the text is not counted.
int count_of(const std::vector<std::string>& lines, const std::string& line) {
  return static_cast<int>(std::count(lines.begin(), lines.end(), line));
}

// Copies the clip names out in the journal's order. The result is a snapshot, so take it after the
// last wait whose sounds should count.
std::vector<std::string> clips(const GameScene& f) {
  std::vector<std::string> out;
  for (const auto& p : f.audio->journal()) out.push_back(p.clip);
  return out;
}

TEST(QuizMode, AnswersAreTheOptionsTurnedByARandomOffsetForEachQuestion) {
  // The offset r drawn for a question puts option r+1 on top and keeps the order round.
  const std::map<int, Texts> table = {
      {0, {"o1", "o2", "o3", "o4"}},
      {1, {"o2", "o3", "o4", "o1"}},
      {2, {"o3", "o4", "o1", "o2"}},
      {3, {"o4", "o1", "o2", "o3"}},
  };
  // Each mode gets a service and a scene of its own, so counters, logs and the random state of one
  // mode cannot reach the next.
  for (const Mode& m : kModes) {
    ListService service;
    PlayScene f(service);
    // The fixed seed makes the draws repeatable, so the fairness bound below cannot fail by luck
    // on one run in many. It has to come before the set is opened, because opening already draws
    // the first question's offset.
    f.scene.random().seed(7);
    // All eighty records are alike, so the same table of expected texts holds whichever question
    // is up.
    f.open(m.main_level, std::vector<protocol::QuestionEntity>(80, question(service.picture("q"), {"o1", "o2", "o3", "o4"}, "o1")));
    std::map<int, int> drawn;
    for (int i = 0; i < 200; ++i) {
      QuizMode& mode = f.mode();
      // The first round reads the offset drawn when the set was opened; the other 199 come from
      // calling ChangeQuestion directly, with no answers and no waits.
      if (i > 0) mode.ChangeQuestion();
      const int r = mode.randNum.at(0);
      // randNum holds, for each position from the top, the 0-based index of the option shown
      // there. With r = 3 it is 3, 0, 1, 2, which reads o4, o1, o2, o3.
      ASSERT_EQ(mode.randNum, (std::vector<std::int32_t>{r, (r + 1) % 4, (r + 2) % 4, (r + 3) % 4})) << m.name;
      EXPECT_EQ(f.texts(), table.at(r)) << m.name << " r " << r;
      ++drawn[r];
    }
    // 200 draws over four offsets give about 50 each; the bound asks for little more than half of
    // that, at least 26.
    for (int r = 0; r < 4; ++r) EXPECT_GT(drawn[r], 25) << m.name << ": offset " << r << " is drawn fairly";
  }
}

TEST(QuizMode, RightAndWrongAnswersShowTheirSpriteMarkAndSoundAfterTheirWaits) {
  for (const Mode& m : kModes) {
    ListService service;
    PlayScene f(service);
    f.open(m.main_level, questions(service, 2));
    // The rotation is random, so the answers are given known places: position 1 is wrong and
    // position 2 is right. The presses below rely on this.
    f.relabel({"A0", "R0", "B0", "C0"});
    // Drops the sounds made while opening the set, so that the counts at the end cover the two
    // answers alone.
    f.audio->clear_journal();
    f.press(1);
    f.wait(0.45);
    EXPECT_EQ(f.sprite_at(1), "play/answer_normal") << m.name << ": judged after half a second";
    // Position 2 is the right answer, so if this press were taken its sprite would turn to the
    // right one. It falls 0.45 s after the first press, just before the judging.
    f.press(2);  // ignored while judging
    f.wait(0.1);
    EXPECT_EQ(f.sprite_at(1), "play/answer_wrong") << m.name;
    EXPECT_EQ(f.answer(1).find("mark")->image->sprite->path, "play/mark_wrong") << m.name;
    EXPECT_TRUE(f.answer(1).find("mark")->active()) << m.name;
    EXPECT_EQ(LifePanel::GetLife(f.scene), 4) << m.name;
    EXPECT_EQ(f.sprite_at(2), "play/answer_normal") << m.name << ": the press while judging did nothing";
    // 0.45 + 0.1 + 0.5 puts the clock at 1.05 s after the press, just past the second at which the
    // wrong answer is hidden.
    f.wait(0.5);
    EXPECT_EQ(f.hidden(), std::vector<int>{1}) << m.name << ": the wrong answer goes half a second later";
    f.press(2);
    f.wait(0.55);
    EXPECT_EQ(f.sprite_at(2), "play/answer_right") << m.name;
    EXPECT_EQ(f.answer(2).find("mark")->image->sprite->path, "play/mark_right") << m.name;
    EXPECT_EQ(f.mode().questionNo, 0) << m.name << ": the right answer stays a second";
    // With the 0.55 s above this makes 1.55 s from the press: half a second to judge, one second
    // for the right answer to stay, and a small margin.
    f.wait(1.0);
    EXPECT_EQ(f.mode().questionNo, 1) << m.name;
    EXPECT_TRUE(f.hidden().empty()) << m.name << ": the next question shows all four again";
    for (int pos = 1; pos <= 4; ++pos) {
      EXPECT_EQ(f.sprite_at(pos), "play/answer_normal") << m.name;
      EXPECT_FALSE(f.answer(pos).find("mark")->active()) << m.name;
    }
    // The label counts from one while questionNo counts from zero, so questionNo 1 reads "2 / 2".
    EXPECT_EQ(f.node(f.mode_path() + "/questionCount").text->text, "2 / 2") << m.name;
    const auto played = clips(f);
    EXPECT_EQ(count_of(played, "sounds/wrong_answer"), 1) << m.name;
    EXPECT_EQ(count_of(played, "sounds/correct_answer"), 1) << m.name;
  }
}

TEST(QuizMode, TheDigitKeysAnswerByPositionAndTheBombAndPassHaveTheirKeys) {
  for (const Mode& m : kModes) {
    ListService service;
    PlayScene f(service);
    f.set_counter("BOMB", 3);
    f.set_counter("PASS", 3);
    f.open(m.main_level, questions(service, 4));
    // A queued key is only seen when a frame runs, so each key is followed by one.
    const auto key = [&](const char* name) {
      f.scene.input().queue_key(name);
      f.frames(1);
    };
    f.relabel({"A0", "R0", "B0", "C0"});
    key("1");
    f.wait(0.55);
    EXPECT_EQ(f.sprite_at(1), "play/answer_wrong") << m.name;
    // Lets the wrong answer's second half second run out; a key pressed before that would be
    // ignored as a press while judging.
    f.wait(0.5);
    key("2");
    f.wait(0.55);
    EXPECT_EQ(f.sprite_at(2), "play/answer_right") << m.name;
    f.wait(1.0);
    ASSERT_EQ(f.mode().questionNo, 1) << m.name;
    key("b");
    f.wait(0.1);
    EXPECT_EQ(f.node("UI/playArea/tools/bomb/badge/label").text->text, "2") << m.name;
    key("p");
    f.wait(0.1);
    EXPECT_EQ(f.node("UI/playArea/tools/pass/badge/label").text->text, "2") << m.name;
  }
}

TEST(QuizMode, TheQuestionShownIsTheRecordsTextOrItsPictureFromTheCache) {
  ListService service;
  PlayScene f(service);
  f.open(PlayScene::kTextLevel, {question("Which bird hoots?", {"Owl", "Duck", "Hen", "Crow"}, "Owl")});
  EXPECT_EQ(f.node("UI/playArea/ansQueArea/stage/frame/question").text->text, "Which bird hoots?");
  EXPECT_FALSE(f.node("UI/playArea/questionArea").active());
  f.back_key();

  f.open(PlayScene::kPictureLevel, {question(service.picture("owl"), {"Owl", "Duck", "Hen", "Crow"}, "Owl"),
                                    question(service.picture("duck"), {"Owl", "Duck", "Hen", "Crow"}, "Duck")});
  // The node is kept by reference, but its texture is read afresh at every check because the
  // texture is what gets replaced. The widths tell the pictures apart: 340 is the placeholder, 64
  // the service's picture.
  engine::Node& img = f.node("UI/playArea/questionArea/stage/frame/img");
  EXPECT_EQ(img.raw_image->texture->width, 340) << "the placeholder, at its own size";
  EXPECT_EQ(img.view_rect().w, 340);
  ASSERT_TRUE(f.run_until([&] { return img.raw_image->texture->width == 64; })) << "the picture replaces it";
  // The whole set was asked for at once: both pictures are stored under their right answers.
  ASSERT_TRUE(f.run_until([&] {
    // The file name is built from the question's right answer. Only the owl question has been on
    // screen, so a stored "Duck" shows that pictures are fetched ahead of their question.
    const auto stored = [&](const char* answer) {
      return std::filesystem::exists(f.data / catalogue::kCacheFolder / catalogue::cache_file_name(QuestionArea::picture_name(answer)));
    };
    return stored("Owl") && stored("Duck");
  }));
  EXPECT_EQ(f.lines_among({"2"}).size(), 1u) << "the picture mode logs the number of records";
}

// A picture that comes late belongs to the question that asked for it: once the next question
// is up, the first one's picture never replaces the next one's.
TEST(QuizMode, APictureThatComesAfterItsQuestionHasGoneLandsNowhere) {
  ListService service;
  // The first picture is made 32 wide and 1.5 s late, and this must be set before the set is
  // opened and asks for it. Three widths then name what is on screen: 340 the placeholder, 32 the
  // first picture, 64 the second.
  service.picture_of("q0", 32, std::chrono::milliseconds(1500));
  PlayScene f(service);
  f.open(PlayScene::kPictureLevel, questions(service, 2));
  engine::Node& img = f.node("UI/playArea/questionArea/stage/frame/img");
  EXPECT_EQ(img.raw_image->texture->width, 340) << "the placeholder while the first picture is on its way";
  f.press_right();
  ASSERT_TRUE(f.run_until([&] { return f.node("UI/playArea/questionArea/questionCount").text->text == "2 / 2"; }));
  ASSERT_TRUE(f.run_until([&] { return img.raw_image->texture->width == 64; })) << "the second question's picture";
  // Both requests of the first picture (the set's and the question's) come back meanwhile.
  f.run_for(std::chrono::milliseconds(2500));
  EXPECT_EQ(f.node("UI/playArea/questionArea/questionCount").text->text, "2 / 2");
  // A width of 32 here would mean that the late picture had landed on the wrong question.
  EXPECT_EQ(img.raw_image->texture->width, 64) << "the first question's late picture over the second question";
  // R0 is the first question's right answer. Its file proves that the late picture did arrive
  // during the wait, so the width check above did not pass merely because nothing came.
  EXPECT_TRUE(std::filesystem::exists(f.data / catalogue::kCacheFolder / catalogue::cache_file_name(QuestionArea::picture_name("R0"))))
      << "the late picture is still kept for the next time";
}

// Left at 6 / 7 and entered again, a set once started at 7 / 7 and one right answer completed it.
TEST(QuizMode, EveryPlayOfASetStartsAtItsFirstQuestionAndCompletesOnlyWhenAllAreAnswered) {
  for (const Mode& m : kModes) {
    ListService service;
    PlayScene f(service);
    const auto count = [&] { return f.node(f.mode_path() + "/questionCount").text->text; };
    // Answers rightly until the completion panel shows and returns how many answers that took.
    // Each wait of 1.6 s outlasts the 1.5 s a right answer needs. The cap of 12 ends the loop if
    // the set never completes, and is above every count expected here, so such a run fails the
    // comparison.
    const auto answer_until_done = [&] {
      int answered = 0;
      while (!f.node("UI/playArea/levelComplete").active() && answered < 12) {
        f.press_right();
        f.wait(1.6);
        ++answered;
      }
      return answered;
    };
    f.open(m.main_level, questions(service, 7));
    // Five right answers lead from 1 / 7 to 6 / 7, and the set is left there unfinished.
    for (int i = 0; i < 5; ++i) {
      f.press_right();
      f.wait(1.6);
    }
    EXPECT_EQ(count(), "6 / 7") << m.name;
    f.back_key();

    f.open(m.main_level, questions(service, 7));
    EXPECT_EQ(f.mode().questionNo, 0) << m.name << ": the same set again, from its first question";
    EXPECT_EQ(count(), "1 / 7") << m.name;
    EXPECT_EQ(*f.mode().correctAnswer, "R0") << m.name;
    f.press_right();
    f.wait(1.6);
    EXPECT_FALSE(f.node("UI/playArea/levelComplete").active()) << m.name << ": one answer is no completion";
    EXPECT_EQ(answer_until_done(), 6) << m.name << ": the other six questions, then the level is done";
    // Checked before the later sets are played, since completing the set of four would add to the
    // log.
    EXPECT_EQ(f.lines_among({"Level Done"}).size(), 1u) << m.name;
    f.back_key();

    // The lengths differ, 10 and then 4, so a position or a total carried over from the set left
    // midway would show in the label or in the number of answers needed.
    f.open(m.main_level, questions(service, 10));
    f.press_right();
    f.wait(1.6);
    f.back_key();  // another set, left midway
    f.open(m.main_level, questions(service, 4));
    EXPECT_EQ(count(), "1 / 4") << m.name << ": leaving one set midway starts no other one midway";
    EXPECT_EQ(answer_until_done(), 4) << m.name;
  }
}

// One starting state and one press. The three counters are both what the scene starts with and
// what it must end with; `opened` and `toasts` are the complete lists expected, so an empty one
// means that nothing of that kind may happen.
struct NoResourceCase {
  const char* name;
  int lives, bombs, passes;
  const char* pressed;  // "answer", "bomb" or "pass"
  std::vector<purchaseItems> opened;
  Texts toasts;
};

TEST(QuizMode, WithoutLivesBombsOrPassesNothingIsTakenAndTheShopOrAToastSays) {
  const NoResourceCase cases[] = {
      {"no life, an answer", 0, 5, 5, "answer", {purchaseItems::LIFE}, {}},
      {"no life, the bomb", 0, 5, 5, "bomb", {}, {"You don't have a Life"}},
      {"no life, the pass", 0, 5, 5, "pass", {}, {"You don't have a Life"}},
      {"no bomb", 3, 0, 5, "bomb", {purchaseItems::BOMB}, {}},
      {"no pass", 3, 5, 0, "pass", {purchaseItems::PASS}, {}},
  };
  for (const auto& c : cases) {
    for (const Mode& m : kModes) {
      ListService service;
      PlayScene f(service);
      f.set_counter("LIFE", c.lives);
      f.set_counter("BOMB", c.bombs);
      f.set_counter("PASS", c.passes);
      std::vector<purchaseItems> opened;
      Texts toasts;
      // The listeners write into the two vectors, so they are declared after them and destroyed
      // before them. They are attached before the set is opened, so that nothing shown on the way
      // is missed.
      const engine::Connection open = PurchasedItemsHooks::Open(f.scene).attach([&](purchaseItems item) { opened.push_back(item); });
      const engine::Connection toast = ShowToast::Toast(f.scene).attach([&](const std::string& text) { toasts.push_back(text); });
      f.open(m.main_level, questions(service, 1));
      const std::string pressed = c.pressed;
      if (pressed == "answer") f.press(1);
      if (pressed == "bomb") f.press_bomb();
      if (pressed == "pass") f.press_pass();
      // Longer than the half second of judging, so an answer wrongly accepted would have changed
      // its sprite by the checks below.
      f.wait(0.6);
      EXPECT_EQ(opened, c.opened) << c.name << ", " << m.name;
      EXPECT_EQ(toasts, c.toasts) << c.name << ", " << m.name;
      EXPECT_EQ(LifePanel::GetLife(f.scene), c.lives) << c.name << ", " << m.name;
      EXPECT_EQ(BombPanel::GetBomb(f.scene), c.bombs) << c.name << ", " << m.name;
      EXPECT_EQ(PassPanel::GetPass(f.scene), c.passes) << c.name << ", " << m.name;
      EXPECT_TRUE(f.hidden().empty()) << c.name << ", " << m.name;
      for (int pos = 1; pos <= 4; ++pos) EXPECT_EQ(f.sprite_at(pos), "play/answer_normal") << c.name << ", " << m.name;
      EXPECT_TRUE(f.mode().isWorking) << c.name << ", " << m.name << ": still accepting";
    }
  }
}

// The wrong answer is still judged in full with the last life; only the next press finds none
// left.
TEST(QuizMode, TheLastLifeGoesWithAWrongAnswerAndTheNextAnswerOpensTheShop) {
  ListService service;
  PlayScene f(service);
  f.set_counter("LIFE", 1);
  std::vector<purchaseItems> opened;
  const engine::Connection open = PurchasedItemsHooks::Open(f.scene).attach([&](purchaseItems item) { opened.push_back(item); });
  f.open(PlayScene::kTextLevel, questions(service, 1));
  f.relabel({"A0", "R0", "B0", "C0"});
  f.press(1);
  f.wait(1.1);
  EXPECT_EQ(LifePanel::GetLife(f.scene), 0);
  EXPECT_EQ(f.node("UI/playArea/lives/label").text->text, "0");
  // Position 2 holds the right answer, yet without a life it is not judged at all and its sprite
  // stays normal.
  f.press(2);
  f.wait(0.6);
  // The list covers both presses, so the shop was opened once in all.
  EXPECT_EQ(opened, std::vector<purchaseItems>{purchaseItems::LIFE});
  EXPECT_EQ(f.sprite_at(2), "play/answer_normal");
}

TEST(QuizMode, ThePassAnswersTheFirstOptionThatReadsTheRightAnswer) {
  for (const Mode& m : kModes) {
    ListService service;
    PlayScene f(service);
    // The right answer stands twice among the options, and the labels set below put it at
    // positions 2 and 4. The pass must take the lower position.
    f.open(m.main_level, {question(service.picture("q"), {"R", "W", "R", "X"}, "R")});
    f.relabel({"W", "R", "X", "R"});
    f.press_pass();
    EXPECT_EQ(PassPanel::GetPass(f.scene), 4) << m.name;
    f.wait(0.55);
    EXPECT_EQ(f.sprite_at(2), "play/answer_right") << m.name;
    EXPECT_EQ(f.sprite_at(4), "play/answer_normal") << m.name;
    // The set has a single question, and its completion is already in the log 0.55 s after the
    // press, before the second that a right answer stays on screen is over.
    EXPECT_EQ(f.lines_among({"Level Done"}).size(), 1u) << m.name;
    f.press_pass();
    EXPECT_EQ(PassPanel::GetPass(f.scene), 4) << m.name << ": a finished set takes no pass";
  }
}

TEST(QuizMode, ARightAnswerThatMatchesNoOptionLeavesTheQuestionUnanswerable) {
  for (const Mode& m : kModes) {
    ListService service;
    PlayScene f(service);
    // No option reads "Z", so position 1 is wrong whatever the rotation, and no relabelling is
    // needed.
    f.open(m.main_level, {question(service.picture("q"), {"A", "B", "C", "D"}, "Z")});
    f.press(1);
    f.wait(1.1);
    EXPECT_EQ(LifePanel::GetLife(f.scene), 4) << m.name << ": judged wrong";
    EXPECT_EQ(f.hidden(), std::vector<int>{1}) << m.name;
    f.press_pass();
    f.wait(0.6);
    EXPECT_EQ(PassPanel::GetPass(f.scene), 4) << m.name << ": the pass is taken and does nothing";
    EXPECT_TRUE(f.mode().isWorking) << m.name;
    // One answer is already hidden, so three presses hide the rest and the fourth finds nothing to
    // hide. It costs a bomb all the same: 5 - 4 leaves 1.
    for (int i = 0; i < 4; ++i) f.press_bomb();
    f.wait(0.6);
    EXPECT_EQ(f.hidden(), (std::vector<int>{1, 2, 3, 4})) << m.name << ": the bomb hides what is left, then nothing";
    EXPECT_EQ(BombPanel::GetBomb(f.scene), 1) << m.name << ": every bomb is taken";
    EXPECT_TRUE(f.mode().isWorking) << m.name;
    EXPECT_TRUE(f.lines_among({"Level Done"}).empty()) << m.name;
  }
}

TEST(QuizMode, AnEmptySetSaysSoAndLeavesOnlyTheWayBack) {
  for (const Mode& m : kModes) {
    ListService service;
    PlayScene f(service);
    f.open(m.main_level, {});
    // The path is taken while the mode is open and used again after the set is left and another is
    // opened in the same mode.
    const std::string path = f.mode_path();
    EXPECT_TRUE(f.node(path + "/emptyNote").active()) << m.name;
    EXPECT_EQ(f.node(path + "/emptyNote").text->text, "No questions in this set");
    EXPECT_FALSE(f.node(path + "/answers").active()) << m.name;
    // Neither tool has a question to work on, so neither counter may move from its starting 5.
    f.press_bomb();
    f.press_pass();
    EXPECT_EQ(BombPanel::GetBomb(f.scene), 5) << m.name;
    EXPECT_EQ(PassPanel::GetPass(f.scene), 5) << m.name;
    f.back_key();
    EXPECT_TRUE(f.node("UI/subLevel").active()) << m.name;

    // The same scene now opens a set with questions: the note and the hidden answers of the empty
    // set must not linger.
    f.open(m.main_level, questions(service, 3));
    EXPECT_FALSE(f.node(path + "/emptyNote").active()) << m.name;
    EXPECT_TRUE(f.node(path + "/answers").active()) << m.name;
    EXPECT_EQ(f.mode().questionNo, 0) << m.name;
  }
}

}  // namespace
}  // namespace bv::test
