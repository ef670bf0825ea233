#include "play/quiz_mode.h"

#include <algorithm>

#include "economy/counter_panels.h"
#include "economy/ledger.h"
#include "economy/purchase_items.h"
#include "engine/node.h"
#include "engine/scene.h"
#include "i18n/messages.h"
#include "play/play_area.h"
#include "play/report_card.h"
#include "service/web.h"
#include "shell/show_toast.h"
#include "shell/sound_manager.h"
#include "shell/ui_manager.h"

namespace bv {

namespace {

constexpr double kAfterRight = 1.0;  // the right answer stays this long before the next question
constexpr double kAfterWrong = 0.5;  // the wrong answer stays this long before it goes
constexpr const char* kReported = "Thank you: the question was reported.";
// A reported question's flag: greyed.
constexpr engine::Color kReportedTint{140, 140, 160, 255};

// The purchase pop-up logs the item it opens for.
void open_purchase(engine::Scene& scene, purchaseItems item) { PurchasedItemsHooks::Open(scene)(item); }

// The toast service logs the toast it shows.
void toast(engine::Scene& scene, const std::string& english) { ShowToast::Toast(scene)(i18n::tr(scene, english)); }

void set_text(const engine::NodeRef& ref, const std::string& text) { ref->text->text = text; }

// The mark over a judged answer: the button's second child.
void show_mark(engine::Node& button, const engine::SpriteRef& mark) {
  engine::Node* m = button.child(1);
  if (m == nullptr) return;
  if (mark && m->image) m->image->sprite = mark;
  m->set_active(static_cast<bool>(mark));
}

}  // namespace

void QuizMode::bind(engine::Fields& fields) {
  fields.sprite("normalSprite", normalSprite);
  fields.sprite("rightSprite", rightSprite);
  fields.sprite("wrongSprite", wrongSprite);
  fields.ref("ans1", ans1, engine::Has::text);
  fields.ref("ans2", ans2, engine::Has::text);
  fields.ref("ans3", ans3, engine::Has::text);
  fields.ref("ans4", ans4, engine::Has::text);
  fields.ref("bomb", bomb, engine::Has::button);
  fields.ref("hint", hint, engine::Has::button);
  fields.sprite("rightMark", rightMark);
  fields.sprite("wrongMark", wrongMark);
  fields.ref("questionCount", questionCount, engine::Has::text);
  fields.ref("emptyNote", emptyNote);
  fields.ref("reportFlag", reportFlag, engine::Has::button);
  fields.ref("reportCard", reportCard);
  // Each answer is the label of a button, and the buttons share one container.
  for (const auto& label : answers()) {
    const engine::Node* button = label->parent();
    if (button == nullptr || !button->button || button->parent() == nullptr)
      throw engine::SceneError("QuizMode: the answer label " + label->path() + " is not the label of a button in a container");
  }
}

// The button an answer label names.
engine::Node& QuizMode::button_of(const engine::NodeRef& label) { return *label->parent(); }

// Each answer button answers with its own label.
void QuizMode::on_create() {
  for (const auto& label : answers())
    answers_ += button_of(label).button->on_click.attach([this, label] { OnClick_Answer(label); });
  answers_ += reportFlag->button->on_click.attach([this] { OnClick_Report(); });
}

// A play never carries a question number over from another one: it would start midway and
// could complete the level after a single answer.
void QuizMode::on_show() {
  questionNo = -1;
  answered_ = 0;
  set_starting();
  played_.clear();
  reported_.clear();
  touched_ = false;
  show_flag();
  tools_ += bomb->button->on_click.attach([this] { OnClick_Bomb(); });
  tools_ += hint->button->on_click.attach([this] { OnClick_Hint(); });
  questionLenght = static_cast<std::int32_t>(records().size());
  const bool empty = questionLenght == 0;
  emptyNote->set_active(empty);
  show_answers(!empty);
  if (empty) {
    // Nothing can be set up; only Back is left to the player.
    isWorking = false;
    set_text(questionCount, "");
    return;
  }
  ChangeQuestion();
}

void QuizMode::on_hide() { tools_.clear(); }

const std::vector<protocol::QuestionEntity>& QuizMode::records() const {
  static const std::vector<protocol::QuestionEntity> none;
  return round_ ? round_->questions.questionDetail : none;
}

const protocol::QuestionEntity& QuizMode::current() const { return records().at(static_cast<std::size_t>(questionNo)); }

void QuizMode::ChangeQuestion() {
  isWorking = true;
  questionList.clear();
  RandomGenerate(4);
  questionNo = std::min(questionNo + 1, questionLenght - 1);
  QuestionList();
  played_.shown(current().que_id);
  touched_ = false;
  show_flag();
  restore_answers();
  show_question();
  const auto labels = answers();
  for (std::size_t i = 0; i < labels.size(); ++i) set_text(labels[i], questionList.at(static_cast<std::size_t>(randNum.at(i))));
  update_count();
}

void QuizMode::QuestionList() {
  const protocol::QuestionEntity& record = current();
  questionList = {record.option_1, record.option_2, record.option_3, record.option_4};
  correctAnswer = record.correct_ans;
  keep_record(record);
}

// A rotation of the options by a random offset, never another order.
void QuizMode::RandomGenerate(std::int32_t max) {
  const std::int32_t r = scene().random().range_int(0, max - 1);
  randNum.clear();
  for (std::int32_t i = 0; i < max; ++i) randNum.push_back((r + i) % max);
}

void QuizMode::OnClick_Answer(const engine::NodeRef& answer) { judge(answer, true); }

void QuizMode::judge(const engine::NodeRef& answer, bool by_player) {
  if (!isWorking) return;
  isWorking = false;
  if (!lives_left()) {
    isWorking = true;
    open_purchase(scene(), purchaseItems::LIFE);
    return;
  }
  if (UIManager* ui = UIManager::Instance(scene())) ui->Play_ClickParticle();
  const bool right = correctAnswer && answer->text->text == *correctAnswer;
  if (by_player) played_.answered(right);
  touched();
  const engine::NodeRef img = button_of(answer).weak_from_this();
  judging_ = node().start_held(right ? RightAnswer(img) : WrongAnswer(img));
}

engine::Routine QuizMode::RightAnswer(engine::NodeRef img) {
  co_await engine::seconds(UIManager::animDuration);
  SoundManager::Play_CorrectAnswer(scene());
  if (auto button = img.lock()) {
    if (button->image) button->image->sprite = rightSprite;
    show_mark(*button, rightMark);
  }
  ++answered_;
  if (answered_ >= questionLenght) {
    PlayArea::LevelDone(scene(), played_.batch());
    co_return;
  }
  co_await engine::seconds(kAfterRight);
  ChangeQuestion();
}

engine::Routine QuizMode::WrongAnswer(engine::NodeRef img) {
  co_await engine::seconds(UIManager::animDuration);
  SoundManager::Play_WrongAnswer(scene());
  if (auto button = img.lock()) {
    if (button->image) button->image->sprite = wrongSprite;
    show_mark(*button, wrongMark);
  }
  LifePanel::UpdateLife(scene())(1, protocol::UpdateCategory::MINUS);
  co_await engine::seconds(kAfterWrong);
  if (auto button = img.lock()) button->hide();
  isWorking = true;
}

void QuizMode::OnClick_Bomb() {
  if (!isWorking) return;
  if (!lives_left()) return toast(scene(), "You don't have a Life");
  if (BombPanel::GetBomb(scene()) <= 0) return open_purchase(scene(), purchaseItems::BOMB);
  BombPanel::UpdateBomb(scene())(1, protocol::UpdateCategory::MINUS);
  played_.bomb_used();
  touched();
  SoundManager::Play_ButtonClick(scene());
  engine::Node& container = answer_container();
  int k = static_cast<int>(container.child_count());
  for (std::size_t i = 0; i < container.child_count(); ++i) {
    engine::Node& child = *container.child(i);
    engine::Node* label = child.child(0);
    const bool wrong = label == nullptr || !label->text || !correctAnswer || label->text->text != *correctAnswer;
    if (child.active() && wrong) {
      child.hide();
      k = static_cast<int>(i) + 1;
      break;
    }
  }
  if (bomb_answers(k)) answer_with_correct();
}

void QuizMode::OnClick_Hint() {
  if (!isWorking) return;
  if (!lives_left()) return toast(scene(), "You don't have a Life");
  if (PassPanel::GetPass(scene()) <= 0) return open_purchase(scene(), purchaseItems::PASS);
  PassPanel::UpdatePass(scene())(1, protocol::UpdateCategory::MINUS);
  played_.pass_used();
  SoundManager::Play_ButtonClick(scene());
  answer_with_correct();
}

// The first of ans1 to ans4 that reads the right answer; none when no option does.
void QuizMode::answer_with_correct() {
  if (!correctAnswer) return;
  for (const auto& ref : answers()) {
    if (ref->text->text == *correctAnswer) return judge(ref, false);
  }
}

void QuizMode::touched() {
  touched_ = true;
  show_flag();
}

// A question without a que_id (an older service's) cannot be reported.
void QuizMode::show_flag() {
  const bool has_question = questionNo >= 0 && questionNo < questionLenght && current().que_id != 0;
  reportFlag->set_active(touched_ && has_question);
  if (!has_question) return;
  const bool reported = reported_.contains(current().que_id);
  // The card may open now: its texts are laid out in the frames before.
  if (touched_ && !reported) scene().prepare_ahead(reportCard.lock());
  reportFlag->button->interactable = !reported;
  if (reportFlag->image) reportFlag->image->color = reported ? kReportedTint : engine::Color{};
}

void QuizMode::OnClick_Report() {
  if (!reportFlag->active() || questionNo < 0) return;
  const std::int32_t que_id = current().que_id;
  if (que_id == 0 || reported_.contains(que_id)) return;
  auto& card = reportCard->controller<ReportCard>();
  if (card.open()) return;
  judging_.hold();
  // The node owns this controller: its weak handle says whether the card's answer finds it.
  card.Open([this, alive = node().weak_from_this(), que_id](std::optional<protocol::ReportReason> reason) {
    if (alive.expired()) return;
    judging_.release();
    if (reason) report(que_id, *reason);
  });
}

void QuizMode::report(std::int32_t que_id, protocol::ReportReason reason) {
  reported_.insert(que_id);
  show_flag();
  toast(scene(), kReported);
  Ledger::Report(scene(), que_id, reason);
}

bool QuizMode::lives_left() const { return LifePanel::GetLife(scene()) > 0; }

engine::Node& QuizMode::answer_container() const { return *button_of(ans1).parent(); }

void QuizMode::restore_answers() {
  for (const auto& label : answers()) {
    engine::Node& button = button_of(label);
    button.show();
    if (button.image) button.image->sprite = normalSprite;
    show_mark(button, nullptr);
  }
}

void QuizMode::show_answers(bool shown) { answer_container().set_active(shown); }

void QuizMode::update_count() { set_text(questionCount, std::to_string(questionNo + 1) + " / " + std::to_string(questionLenght)); }

}  // namespace bv
