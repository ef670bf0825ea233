#include "play/quiz_mode.h"

#include "economy/counter_panels.h"
#include "economy/purchase_items.h"
#include "engine/log.h"
#include "engine/node.h"
#include "engine/scene.h"
#include "play/play_area.h"
#include "service/web.h"
#include "shell/show_toast.h"
#include "shell/sound_manager.h"
#include "shell/ui_manager.h"

namespace bv {

namespace {

constexpr double kAfterRight = 1.0;  // the right answer stays this long before the next question
constexpr double kAfterWrong = 0.5;  // the wrong answer stays this long before it goes

// The purchase pop-up logs the item it opens for.
void open_purchase(purchaseItems item) { PurchasedItemsHooks::Open()(item); }

// The toast answers this hook once it exists; the log shows each ask.
void toast(engine::Log& log, const std::string& message) {
  log.info("Toast : " + message);
  ShowToast::Toast()(message);
}

const std::string* label_text(const engine::NodeRef& ref) {
  auto n = ref.lock();
  return n && n->text ? &n->text->text : nullptr;
}

void set_text(const engine::NodeRef& ref, const std::string& text) {
  if (auto n = ref.lock(); n && n->text) n->text->text = text;
}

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
  fields.ref("ans1", ans1);
  fields.ref("ans2", ans2);
  fields.ref("ans3", ans3);
  fields.ref("ans4", ans4);
  fields.ref("bomb", bomb);
  fields.ref("hint", hint);
  fields.sprite("rightMark", rightMark);
  fields.sprite("wrongMark", wrongMark);
  fields.ref("questionCount", questionCount);
  fields.ref("emptyNote", emptyNote);
}

// Each answer button answers with its own label.
void QuizMode::on_create() {
  const auto labels = answers();
  for (std::size_t i = 0; i < labels.size(); ++i) {
    auto label = labels[i].lock();
    engine::Node* button = label ? label->parent() : nullptr;
    if (button == nullptr || !button->button) continue;
    button->button->on_click.attach({this, 1 + i}, [this, ref = labels[i]] { OnClick_Answer(ref); });
  }
}

void QuizMode::on_show() {
  set_starting();
  if (auto b = bomb.lock(); b && b->button) b->button->on_click.attach({this, 10}, [this] { OnClick_Bomb(); });
  if (auto h = hint.lock(); h && h->button) h->button->on_click.attach({this, 11}, [this] { OnClick_Hint(); });
  questionLenght = static_cast<std::int32_t>(records().size());
  const bool empty = questionLenght == 0;
  if (auto note = emptyNote.lock()) note->set_active(empty);
  show_answers(!empty);
  if (empty) {
    // Nothing can be set up; only Back is left to the player.
    isWorking = false;
    set_text(questionCount, "");
    return;
  }
  ChangeQuestion();
}

void QuizMode::on_hide() {
  if (auto b = bomb.lock(); b && b->button) b->button->on_click.clear();
  if (auto h = hint.lock(); h && h->button) h->button->on_click.clear();
}

const std::vector<protocol::QuestionEntity>& QuizMode::records() {
  static const std::vector<protocol::QuestionEntity> none;
  const auto& held = Web::GetQuestion();
  return held ? held->questionDetail : none;
}

const protocol::QuestionEntity& QuizMode::current() const { return records().at(static_cast<std::size_t>(questionNo)); }

void QuizMode::ChangeQuestion() {
  isWorking = true;
  questionList.clear();
  RandomGenerate(4);
  questionNo = questionNo + 1 < questionLenght ? questionNo + 1 : 0;
  QuestionList();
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

void QuizMode::OnClick_Answer(const engine::NodeRef& answer) {
  if (!isWorking) return;
  isWorking = false;
  if (!lives_left()) {
    isWorking = true;
    open_purchase(purchaseItems::LIFE);
    return;
  }
  if (UIManager* ui = UIManager::Instance()) ui->Play_ClickParticle();
  const std::string* text = label_text(answer);
  const bool right = text != nullptr && correctAnswer && *text == *correctAnswer;
  auto label = answer.lock();
  engine::Node* button = label ? label->parent() : nullptr;
  if (button == nullptr) {
    isWorking = true;
    return;
  }
  const engine::NodeRef img = button->weak_from_this();
  node().start(right ? RightAnswer(img) : WrongAnswer(img));
}

engine::Routine QuizMode::RightAnswer(engine::NodeRef img) {
  co_await engine::seconds(UIManager::animDuration);
  SoundManager::Play_CorrectAnswer();
  if (auto button = img.lock()) {
    if (button->image) button->image->sprite = rightSprite;
    show_mark(*button, rightMark);
  }
  if (questionNo == questionLenght - 1) {
    PlayArea::LevelDone();
    co_return;
  }
  co_await engine::seconds(kAfterRight);
  ChangeQuestion();
}

engine::Routine QuizMode::WrongAnswer(engine::NodeRef img) {
  co_await engine::seconds(UIManager::animDuration);
  SoundManager::Play_WrongAnswer();
  if (auto button = img.lock()) {
    if (button->image) button->image->sprite = wrongSprite;
    show_mark(*button, wrongMark);
  }
  LifePanel::UpdateLife()(1, protocol::UpdateCategory::MINUS);
  co_await engine::seconds(kAfterWrong);
  if (auto button = img.lock()) button->hide();
  isWorking = true;
}

void QuizMode::OnClick_Bomb() {
  if (!isWorking) return;
  if (!lives_left()) return toast(scene().log(), "You don't have a Life");
  if (BombPanel::GetBomb() <= 0) return open_purchase(purchaseItems::BOMB);
  BombPanel::UpdateBomb()(1, protocol::UpdateCategory::MINUS);
  SoundManager::Play_ButtonClick();
  engine::Node* container = answer_container();
  if (container == nullptr) return;
  int k = static_cast<int>(container->child_count());
  for (std::size_t i = 0; i < container->child_count(); ++i) {
    engine::Node& child = *container->child(i);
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
  if (!lives_left()) return toast(scene().log(), "You don't have a Life");
  if (PassPanel::GetPass() <= 0) return open_purchase(purchaseItems::PASS);
  PassPanel::UpdatePass()(1, protocol::UpdateCategory::MINUS);
  SoundManager::Play_ButtonClick();
  answer_with_correct();
}

// The first of ans1 to ans4 that reads the right answer; none when no option does.
void QuizMode::answer_with_correct() {
  if (!correctAnswer) return;
  for (const auto& ref : answers()) {
    if (const std::string* text = label_text(ref); text && *text == *correctAnswer) return OnClick_Answer(ref);
  }
}

bool QuizMode::lives_left() const { return LifePanel::GetLife() > 0; }

engine::Node* QuizMode::answer_container() const {
  auto label = ans1.lock();
  engine::Node* button = label ? label->parent() : nullptr;
  return button ? button->parent() : nullptr;
}

void QuizMode::restore_answers() {
  for (const auto& ref : answers()) {
    auto label = ref.lock();
    engine::Node* button = label ? label->parent() : nullptr;
    if (button == nullptr) continue;
    button->show();
    if (button->image) button->image->sprite = normalSprite;
    show_mark(*button, nullptr);
  }
}

void QuizMode::show_answers(bool shown) {
  if (engine::Node* container = answer_container()) container->set_active(shown);
}

void QuizMode::update_count() { set_text(questionCount, std::to_string(questionNo + 1) + " / " + std::to_string(questionLenght)); }

}  // namespace bv
