/*
 * Fills one tile from a sub level record and carries a tap on Play through to the opened play
 * area. Init needs the bound fields and a tile that already stands in its list. The tap then runs
 * Play, the button animation, AskQuestions as a routine on the tile's node, and finally CallSucess
 * with the decoded answer. The main level number kept by Init travels along, so the round knows
 * both levels.
 */
#include "catalogue/sub_category.h"

#include "catalogue/download.h"
#include "catalogue/round_player.h"
#include "engine/log.h"
#include "engine/node.h"
#include "engine/scene.h"
#include "service/answer_log.h"
#include "service/ask_until.h"
#include "service/web.h"
#include "session/session.h"
#include "shell/director.h"
#include "shell/ui_manager.h"

namespace bv {

void SubCategory::bind(engine::Fields& fields) {
  fields.ref("iconImage", iconImage, engine::Has::raw_image);
  fields.ref("levelNo", levelNo, engine::Has::text);
  fields.ref("levelSize", levelSize);
  fields.ref("accuracyText", accuracyText);
  fields.ref("play", play, engine::Has::button);
  fields.optional_ref("done", done);
  fields.ref("subLevel", subLevel);
  fields.ref("playArea", playArea);
}

void SubCategory::Init(std::int32_t main, const protocol::SubLevelEntity& sub) {
  main_ = main;
  Download::GetImage(scene(), iconImage, "Sub" + sub.level_name, sub.image);
  // The number is the tile's place among its siblings, counted from 1: the first tile of a sub
  // level "Actors" reads "Actors 1".
  levelNo->text->text = sub.level_name + " " + std::to_string(node().sibling_index() + 1);
  if (sub._lock == 0) {
    play->show();
    if (node().image) node().image->sprite = scene().sprites().get("SubLevel/level_back");
  }
  if (!done.expired()) done->set_active(sub.completed != 0);
  // The id is captured by value, because `sub` is a reference into an answer that may be replaced
  // before the tap.
  play_ = play->button->on_click.attach([this, id = sub.sub_level_id] { Play(id); });
}

void SubCategory::Play(std::int32_t num) {
  session(scene()).state.whichSubLevel.set(num);
  if (UIManager* ui = UIManager::Instance(scene())) ui->Play_ClickParticle();
  Director::ButtonAnimation(play.lock(), [this, num] { node().start(AskQuestions(main_, num)); });
}

engine::Routine SubCategory::AskQuestions(std::int32_t main, std::int32_t sub) {
  auto asking = ask<AppState::QuestionSet>(scene(), {
      .ask = [this, main, sub] { return Web::Ask(scene(), &Web::Call_Question, main, sub); },
      .first_retry = RetryTiming::after(0.1),
      .heard = [this](const std::string& data) { log_answer(scene().log(), "", data); },
      .what = "question set",
  });
  CallSucess(main, sub, co_await asking);
}

void SubCategory::CallSucess(std::int32_t main, std::int32_t sub, AppState::QuestionSet answer) {
  // With another "success" value nothing is opened and the list stays as it is.
  if (answer.success != 1) return;
  playArea->controller<RoundPlayer>().OpenRound(std::make_shared<const Round>(Round{main, sub, std::move(answer)}));
  Director::Push(scene(), subLevel, playArea, false);
}

}  // namespace bv
