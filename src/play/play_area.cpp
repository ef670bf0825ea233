#include "play/play_area.h"

#include "catalogue/sub_level.h"
#include "catalogue/sub_level_answer.h"
#include "engine/log.h"
#include "engine/node.h"
#include "engine/routine.h"
#include "engine/scene.h"
#include "i18n/messages.h"
#include "play/level_complete.h"
#include "play/quiz_mode.h"
#include "service/web.h"
#include "session/session.h"
#include "shell/director.h"

namespace bv {

namespace {

void show(const engine::NodeRef& ref, bool shown) { ref->set_active(shown); }

// The pop-up's first child carries its message, on itself or on its own first child.
engine::Text* message_label(engine::Node& popup) {
  engine::Node* first = popup.child(0);
  if (first == nullptr) return nullptr;
  if (first->text) return &*first->text;
  engine::Node* inner = first->child(0);
  return inner != nullptr && inner->text ? &*inner->text : nullptr;
}

// The round's sub level as its card in the list reads: its name and its place.
std::string level_caption(engine::Scene& scene, const Round* round) {
  const auto& held = SubLevel::GetSubLevel(scene);
  if (!held || round == nullptr) return {};
  for (std::size_t i = 0; i < held->level.size(); ++i) {
    if (held->level[i].sub_level_id == round->sub_level) return held->level[i].level_name + " " + std::to_string(i + 1);
  }
  return {};
}

engine::Routine hide_after(engine::NodeRef popup, double seconds) {
  co_await engine::seconds(seconds);
  show(popup, false);
}

}  // namespace

PlayArea* PlayArea::Instance(engine::Scene& scene) { return session(scene).registered.get<PlayArea>(); }


void PlayArea::bind(engine::Fields& fields) {
  fields.ref("questionAreaScreen", questionAreaScreen);
  fields.ref("alphabateAreaScreen", alphabateAreaScreen);
  fields.ref("ansQueAreaScreen", ansQueAreaScreen);
  fields.ref("sufficientPopUp", sufficientPopUp);
  fields.ref("levelComplete", levelComplete);
  fields.ref("backButton", backButton, engine::Has::button);
  fields.ref("titleText", titleText, engine::Has::text);
  fields.refs("quizOnly", quizOnly);
  fields.text("puzzleTitle", puzzleTitle);
}

void PlayArea::on_create() {
  registration_ = session(scene()).registered.claim(this);
  back_ = backButton->button->on_click.attach([this] { Back(backButton.lock()); });
}

void PlayArea::OpenRound(std::shared_ptr<const Round> round) {
  session(scene()).state.getQue.set(round->questions);
  round_ = std::move(round);
}

// The round's main level picks the mode, unless the opener has shown the puzzle screen.
void PlayArea::on_show() {
  const bool puzzles = playing_puzzles();
  titleText->text->text = puzzles ? i18n::tr(scene(), puzzleTitle) : level_caption(scene(), round_.get());
  for (const auto& part : quizOnly) show(part, !puzzles);
  if (puzzles) return;
  const engine::NodeRef& mode = main_level() > kLastTextLevel ? questionAreaScreen : ansQueAreaScreen;
  mode->controller<QuizMode>().Play(round_);
  show(mode, true);
}

std::int32_t PlayArea::main_level() const { return round_ ? round_->main_level : Director::whichMainLevel(scene()); }

bool PlayArea::playing_puzzles() const {
  return alphabateAreaScreen->active();
}

void PlayArea::on_hide() {
  show(questionAreaScreen, false);
  show(alphabateAreaScreen, false);
  show(ansQueAreaScreen, false);
  show(levelComplete, false);
}

void PlayArea::LevelDone(engine::Scene& scene, const protocol::AnswerBatch& answers) {
  PlayArea* area = Instance(scene);
  if (area == nullptr) return;
  area->finish_level(answers);
}

void PlayArea::finish_level(const protocol::AnswerBatch& answers) {
  scene().log().debug("Level Done");
  levelComplete->controller<LevelComplete>().Play(round_, answers);
  show(levelComplete, true);
}

void PlayArea::Sufficient(engine::Scene& scene, const std::string& name) {
  PlayArea* area = Instance(scene);
  if (area == nullptr) return;
  auto popup = area->sufficientPopUp.lock();
  if (engine::Text* label = message_label(*popup)) label->text = i18n::format(i18n::tr(scene, "You have not sufficient {0}."), {i18n::tr(scene, name)});
  popup->show();
  area->node().start(hide_after(popup, 1.0));
}

// The screen closes only when the refreshed list has come; the back key leaves at once. The
// puzzles come from no sub level list, so they leave when the button has been pressed (once,
// however often it was pressed).
void PlayArea::Back(const std::shared_ptr<engine::Node>& t) {
  if (playing_puzzles()) {
    return Director::ButtonAnimation(t, [this] {
      if (node().visible()) Director::Pop(scene());
    });
  }
  node().start(BackWithTheList(main_level()));
  Director::ButtonAnimation(t);
}

engine::Routine PlayArea::BackWithTheList(std::int32_t main) {
  CallSubLevelSucess(main, co_await ask_sub_levels(scene(), main, "CallSubLevelSucess : "));
}

// An answer that does not decode leaves the list held so far, so the back key still shows it.
void PlayArea::CallSubLevelSucess(std::int32_t main, AppState::SubLevels answer) {
  const bool back = answer.success == 1;
  SubLevel::Hold(scene(), main, std::move(answer));
  if (back) Director::Pop(scene());
}

}  // namespace bv
