#pragma once
// What the picture and the text question modes share: four written answers in a random
// rotation, one of them right; a wrong answer costs a life and disappears, a right one leads to
// the next question or, after the last, to the level-complete pop-up. The bomb removes a wrong
// answer for one bomb, the pass answers for one pass. The modes differ in what they show above
// the answers and in when the bomb answers by itself.
#include <array>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "engine/connection.h"
#include "engine/controller.h"
#include "engine/fields.h"
#include "engine/routine.h"
#include "engine/scheduler.h"
#include "engine/sprites.h"
#include "play/play_answers.h"
#include "service/protocol/question_records.h"
#include "service/protocol/report_reasons.h"
#include "session/round.h"

namespace bv {

class QuizMode : public engine::Controller {
 public:
  engine::SpriteRef normalSprite;
  engine::SpriteRef rightSprite;
  engine::SpriteRef wrongSprite;
  engine::NodeRef ans1;
  engine::NodeRef ans2;
  engine::NodeRef ans3;
  engine::NodeRef ans4;
  engine::NodeRef bomb;
  engine::NodeRef hint;
  std::int32_t questionNo = -1;  // the record shown; every play of a set starts at its first
  std::vector<std::int32_t> randNum;
  std::int32_t questionLenght = 0;
  std::vector<std::string> questionList;
  std::optional<std::string> correctAnswer;
  bool isWorking = true;

  // What the scene adds: the marks shown on a judged answer, the "3 / 10" label, and the note
  // shown instead of the answers when a set has no questions.
  engine::SpriteRef rightMark;
  engine::SpriteRef wrongMark;
  engine::NodeRef questionCount;
  engine::NodeRef emptyNote;
  // The flag on the question's frame, shown once the question is answered, and the card it
  // opens (play/report_card.h).
  engine::NodeRef reportFlag;
  engine::NodeRef reportCard;

  void bind(engine::Fields& fields) override;
  void on_create() override;
  void on_show() override;
  void on_hide() override;

  // The round the next showing plays (the play area hands it over before it shows the mode).
  void Play(std::shared_ptr<const Round> round) { round_ = std::move(round); }

  void OnClick_Answer(const engine::NodeRef& answer);
  void OnClick_Bomb();
  void OnClick_Hint();
  // Opens the report card for the question shown; its timing stands still until the card closes.
  void OnClick_Report();
  void ChangeQuestion();
  void QuestionList();
  void RandomGenerate(std::int32_t max);

  // The four answer labels, ans1 to ans4.
  [[nodiscard]] std::array<engine::NodeRef, 4> answers() const { return {ans1, ans2, ans3, ans4}; }

 protected:
  // The round's records (none without a round).
  [[nodiscard]] const std::vector<protocol::QuestionEntity>& records() const;
  [[nodiscard]] const protocol::QuestionEntity& current() const;

  // Before the first question of a set is set up.
  virtual void set_starting() {}
  // Loads what the mode keeps of the current record besides the options.
  virtual void keep_record(const protocol::QuestionEntity& record) = 0;
  // Shows the current question above the answers.
  virtual void show_question() = 0;
  // Whether a bomb that hid the answer at 1-based position k (or none, k = the number of
  // answers) answers the question by itself; the mode may log k.
  virtual bool bomb_answers(int k) = 0;

 private:
  engine::Routine RightAnswer(engine::NodeRef img);
  engine::Routine WrongAnswer(engine::NodeRef img);

  // Judges `answer` as the answer given; `by_player` false when the bomb or the pass gave it.
  void judge(const engine::NodeRef& answer, bool by_player);
  void restore_answers();
  void show_answers(bool shown);
  void update_count();
  void answer_with_correct();
  // The flag shows once the question is answered (a bomb or a pass counts), dimmed and
  // untappable once it was reported in this play.
  void touched();
  void show_flag();
  void report(std::int32_t que_id, protocol::ReportReason reason);
  [[nodiscard]] bool lives_left() const;
  [[nodiscard]] engine::Node& answer_container() const;
  [[nodiscard]] static engine::Node& button_of(const engine::NodeRef& label);

  std::shared_ptr<const Round> round_;
  std::int32_t answered_ = 0;  // questions answered right in this play: all of them complete it
  engine::Connections answers_;
  engine::Flow judging_;  // the routine of the answer being judged or shown: held by the report card
  bool touched_ = false;  // the question shown was answered, or a bomb or a pass was used on it
  std::set<std::int32_t> reported_;  // the questions reported in this play
  PlayAnswers played_;  // this showing's questions, sent with the level completion
  engine::Connections tools_;  // the bomb and the pass, shared with the other modes: while shown
};

}  // namespace bv
