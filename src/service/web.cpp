#include "service/web.h"

#include <utility>

#include "engine/node.h"
#include "engine/scene.h"
#include "platform/device/device_id.h"
#include "service/level_choice.h"
#include "service/login_holder.h"

namespace bv {

Web::~Web() {
  if (Instance == this) Instance = nullptr;
}

void Web::on_create() {
  WebManager::on_create();
  if (!Instance) Instance = this;
}

std::int32_t Web::UserId() {
  const auto& login = SplashScreenHolders::GetUser();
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

protocol::SubLevelRequest Web::SubLevelForm(std::int32_t whichMainLevel) {
  return {.user_id = UserId(), .main_level_id = whichMainLevel};
}

protocol::QuestionRequest Web::QuestionForm() const {
  return {.device_id = DeviceIdText(),
          .user_type = 2,
          .user_id = UserId(),
          .current_time = LocalTimeText(),
          .main_level_id = DirectorState::whichMainLevel,
          .sub_level_id = DirectorState::whichSubLevel};
}

protocol::LevelCompleteRequest Web::LevelCompleteForm() {
  return {.user_id = UserId(),
          .sub_level_id = DirectorState::whichSubLevel,
          .main_level_id = DirectorState::whichMainLevel,
          .earn_coin = 100,
          .earn_type = "coin"};
}

protocol::CoinUpdateRequest Web::CoinUpdateForm(std::int32_t coin, protocol::UpdateCategory category) {
  return {.user_id = UserId(), .coin = coin, .type = category};
}

template <class Request>
void Web::Send(const Request& request, Answer response) {
  if (node().scene() == nullptr) return;  // a node taken out of its scene sends nothing
  // Each request carries its own callback to its own answer.
  PostAPI(Address(Request::endpoint), request.fields(),
          [this, response = std::move(response)](const platform::HttpResult& web) { Response(web, response); });
}

void Web::Response(const platform::HttpResult& web, const Answer& deliver) const {
  // No status is inspected: an error page is the answer text as much as a success is.
  static const std::string nothing;
  const std::string& text = web.ok ? web.body : nothing;
  if (deliver) deliver(text);
}

void Web::Call_Login(Answer response) { Send(LoginForm(), std::move(response)); }
void Web::Call_MainLevel(Answer response) { Send(protocol::MainLevelRequest{}, std::move(response)); }
void Web::Call_SubLevel(std::int32_t whichMainLevel, Answer response) {
  Send(SubLevelForm(whichMainLevel), std::move(response));
}
void Web::Call_Question(Answer response) { Send(QuestionForm(), std::move(response)); }
void Web::Call_LevelComplete(Answer response) { Send(LevelCompleteForm(), std::move(response)); }
void Web::Call_CoinUpdate(std::int32_t coin, protocol::UpdateCategory category, Answer response) {
  Send(CoinUpdateForm(coin, category), std::move(response));
}
void Web::Call_DailyCheckIn(Answer response) {
  Send(protocol::DailyCheckInRequest{.user_id = UserId()}, std::move(response));
}
void Web::Call_CheckDailyReward(Answer response) {
  Send(protocol::CheckDailyRewardRequest{.user_id = UserId()}, std::move(response));
}
void Web::Call_DailyTimer(Answer response) { Send(protocol::DailyTimerRequest{.user_id = UserId()}, std::move(response)); }
void Web::Call_UpdateDailyTimer(Answer response) {
  Send(protocol::UpdateDailyTimerRequest{.user_id = UserId()}, std::move(response));
}

}  // namespace bv
