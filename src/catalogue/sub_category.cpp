#include "catalogue/sub_category.h"

#include "catalogue/download.h"
#include "engine/log.h"
#include "engine/node.h"
#include "engine/scene.h"
#include "platform/settings/settings.h"
#include "service/answer_log.h"
#include "service/web.h"
#include "shell/director.h"
#include "shell/ui_manager.h"

namespace bv {

void SubCategory::bind(engine::Fields& fields) {
  fields.ref("iconImage", iconImage, engine::Has::raw_image);
  fields.ref("levelNo", levelNo, engine::Has::text);
  fields.ref("levelSize", levelSize);
  fields.ref("accuracyText", accuracyText);
  fields.ref("play", play, engine::Has::button);
  fields.ref("subLevel", subLevel);
  fields.ref("playArea", playArea);
}

void SubCategory::Init(const protocol::SubLevelEntity& sub) {
  Download::GetImage(scene(), iconImage, "Sub" + sub.level_name, sub.image);
  levelNo->text->text = sub.level_name + " " + std::to_string(node().sibling_index() + 1);
  if (sub._lock == 0) {
    play->show();
    if (node().image) node().image->sprite = scene().sprites().get("SubLevel/level_back");
  }
  play_ = play->button->on_click.attach([this, id = sub.sub_level_id] { Play(id); });
}

void SubCategory::Play(std::int32_t num) {
  Director::whichSubLevel(scene()) = num;
  if (UIManager* ui = UIManager::Instance(scene())) ui->Play_ClickParticle();
  Director::ButtonAnimation(play.lock(), [this] {
    AskPlan<AppState::QuestionSet> plan{
        .ask = [this] {
          Web* web = Web::Instance(scene());
          return web ? web->Call_Question() : Call{};
        },
        .first_retry = RetryTiming::after(0.1),
        .heard = [this](const std::string& data) {
          log_answer(scene().log(), "", data);
          Web::GetQuestion(scene()).reset();
        },
        .use = [this](std::optional<AppState::QuestionSet> answer) { return CallSucess(std::move(answer)); },
    };
    const auto* settings = scene().services().get<platform::Settings>();
    node().start(ask_until(std::move(plan), RetryBackoff::from_settings(settings), scene().log(),
                          decode_limits(settings)));
  });
}

Verdict SubCategory::CallSucess(std::optional<AppState::QuestionSet> answer) {
  if (!answer) throw protocol::DecodeError("empty answer: no question set");
  auto& held = Web::GetQuestion(scene());
  held = std::move(answer);
  if (held->success == 1) Director::Push(scene(), subLevel, playArea, false);
  return Verdict::done;
}

}  // namespace bv
