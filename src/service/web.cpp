#include "service/web.h"

#include "engine/node.h"
#include "engine/scene.h"
#include "platform/device/device_id.h"
#include "session/session.h"

namespace bv {

Web* Web::Instance(engine::Scene& scene) { return session(scene).registered.get<Web>(); }

std::optional<Web::QuestionSet>& Web::GetQuestion(engine::Scene& scene) { return session(scene).state.getQue; }

AppState& Web::state() const { return session(scene()).state; }

void Web::on_create() {
  WebManager::on_create();
  registration_ = session(scene()).registered.claim(this);
}

std::int32_t Web::UserId(const AppState& state) {
  const auto& login = state.getUser;
  return login && login->user ? login->user->user_id : 0;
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

protocol::SubLevelRequest Web::SubLevelForm(const AppState& state, std::int32_t whichMainLevel) {
  return {.user_id = UserId(state), .main_level_id = whichMainLevel};
}

protocol::QuestionRequest Web::QuestionForm(const AppState& state) const {
  return {.device_id = DeviceIdText(),
          .user_type = 2,
          .user_id = UserId(state),
          .current_time = LocalTimeText(),
          .main_level_id = state.whichMainLevel,
          .sub_level_id = state.whichSubLevel};
}

protocol::LevelCompleteRequest Web::LevelCompleteForm(const AppState& state) {
  return {.user_id = UserId(state),
          .sub_level_id = state.whichSubLevel,
          .main_level_id = state.whichMainLevel,
          .earn_coin = 100,
          .earn_type = "coin"};
}

protocol::CoinUpdateRequest Web::CoinUpdateForm(const AppState& state, std::int32_t coin, protocol::UpdateCategory category) {
  return {.user_id = UserId(state), .coin = coin, .type = category};
}

template <class Request>
Call Web::Send(const Request& request) {
  return PostAPI(Address(Request::endpoint), request.fields());
}

Call Web::Call_Login() { return Send(LoginForm()); }
Call Web::Call_MainLevel() { return Send(protocol::MainLevelRequest{}); }
Call Web::Call_SubLevel(std::int32_t whichMainLevel) { return Send(SubLevelForm(state(), whichMainLevel)); }
Call Web::Call_Question() { return Send(QuestionForm(state())); }
Call Web::Call_LevelComplete() { return Send(LevelCompleteForm(state())); }
Call Web::Call_CoinUpdate(std::int32_t coin, protocol::UpdateCategory category) {
  return Send(CoinUpdateForm(state(), coin, category));
}
Call Web::Call_DailyCheckIn() { return Send(protocol::DailyCheckInRequest{.user_id = UserId(state())}); }
Call Web::Call_CheckDailyReward() { return Send(protocol::CheckDailyRewardRequest{.user_id = UserId(state())}); }
Call Web::Call_DailyTimer() { return Send(protocol::DailyTimerRequest{.user_id = UserId(state())}); }
Call Web::Call_UpdateDailyTimer() { return Send(protocol::UpdateDailyTimerRequest{.user_id = UserId(state())}); }

}  // namespace bv
