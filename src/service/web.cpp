/*
 * Builds the request records for the game's backend from the session, the device and the caller's
 * arguments, and finds the client registered for a scene. Session values are read when a form is
 * built, so it carries the login and the round held at that moment. The form getters reach the
 * scene through the node and fall back to zero, nothing or empty text when there is none; the
 * request layer then returns an empty Call.
 */
#include "service/web.h"

#include "engine/node.h"
#include "engine/scene.h"
#include "platform/device/device_id.h"
#include "session/session.h"

namespace bv {

// Null until a Web has run on_create in this scene, so a caller tests the result, as Ask does.
Web* Web::Instance(engine::Scene& scene) { return session(scene).registered.get<Web>(); }

const std::optional<Web::QuestionSet>& Web::GetQuestion(engine::Scene& scene) { return session(scene).state.getQue.get(); }

void Web::on_create() {
  WebManager::on_create();
  // The member keeps the claim alive: if the returned connection were dropped here, Instance would
  // no longer find this object.
  registration_ = session(scene()).registered.claim(this);
}

std::int32_t Web::UserId() const {
  engine::Scene* in = node().scene();
  if (in == nullptr) return 0;
  const auto& login = session(*in).state.getUser.get();
  // Both the answer and the user inside it can be absent; forms are still built then, with a
  // user_id of 0.
  return login && login->user ? login->user->user_id : 0;
}

// The play of the round being played, which a completion names so that the service pays each
// play once however often its report is sent; none before a set with one was handed out.
std::optional<std::int64_t> Web::PlayId() const {
  engine::Scene* in = node().scene();
  if (in == nullptr) return std::nullopt;
  const auto& set = session(*in).state.getQue.get();
  // A play_id of 0 counts as unnamed, so the completion carries no play instead of play 0.
  if (!set || set->play_id == 0) return std::nullopt;
  return set->play_id;
}

std::string Web::DeviceIdText() const {
  engine::Scene* in = node().scene();
  if (in == nullptr) return {};
  if (const auto* id = in->services().get<platform::DeviceId>()) return id->text();
  in->log().warning("Web : no device identifier; sending an empty device_id");
  return {};
}

std::string Web::LocalTimeText() const {
  engine::Scene* in = node().scene();
  if (const auto* text = in ? in->services().get<platform::TimeText>() : nullptr) return text->now();
  return clock_text_.now();
}

protocol::LoginRequest Web::LoginForm() const { return {.device_id = DeviceIdText(), .signup_time = LocalTimeText()}; }

protocol::SubLevelRequest Web::SubLevelForm(std::int32_t whichMainLevel) const {
  return {.user_id = UserId(), .main_level_id = whichMainLevel};
}

protocol::QuestionRequest Web::QuestionForm(std::int32_t whichMainLevel, std::int32_t whichSubLevel) const {
  // Designated initializers have to follow the order in which the record declares its members.
  return {.device_id = DeviceIdText(),
          .user_type = 2,
          .user_id = UserId(),
          .current_time = LocalTimeText(),
          .main_level_id = whichMainLevel,
          .sub_level_id = whichSubLevel};
}

protocol::LevelCompleteRequest Web::LevelCompleteForm(std::int32_t whichMainLevel, std::int32_t whichSubLevel,
                                                      std::optional<protocol::AnswerBatch> answers) const {
  // PlayId() follows the set held in the session, not the levels passed in, so build this form
  // before another round's set replaces it.
  return {.user_id = UserId(),
          .sub_level_id = whichSubLevel,
          .main_level_id = whichMainLevel,
          .earn_coin = 100,
          .earn_type = "coin",
          .play_id = PlayId(),
          .answers = std::move(answers)};
}

protocol::CoinUpdateRequest Web::CoinUpdateForm(std::int32_t coin, protocol::UpdateCategory category) const {
  return {.user_id = UserId(), .coin = coin, .type = category};
}

}  // namespace bv
