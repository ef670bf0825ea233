#pragma once
// The service client: one operation per endpoint of the game's backend service. Each builds
// its form from what it is given, the login held in the session and the device, sends it, and
// delivers the raw answer text once through the returned Call: awaited in a routine of the
// caller, or kept with a callback in the caller's Calls (`calls_.add(web.Call_MainLevel(),
// callback)`). Either way the request lives only as long as its caller holds it.
//
// Every answer reaches the request that asked for it: overlapping requests never receive one
// another's answers. A transfer that failed (no connection, refused, dropped, timed out)
// delivers the empty text; an HTTP error status delivers the body the server sent. The layer
// never retries; callers decide (service/ask_until.h).
#include <cstdint>
#include <optional>
#include <string>

#include "engine/connection.h"
#include "platform/device/time_text.h"
#include "service/call.h"
#include "service/calls.h"
#include "service/protocol/requests.h"
#include "service/protocol/update_category.h"
#include "service/web_manager.h"
#include "session/app_state.h"

namespace bv {

class Web : public WebManager {
 public:
  using QuestionEntity = protocol::QuestionEntity;
  using QuestionSet = AppState::QuestionSet;
  using Answer = Call::Answer;

  // The first Web created; later ones do not replace it.
  static Web* Instance(engine::Scene& scene);
  // The question set of the round being played (written by the play area as it opens a round);
  // absent until one is played.
  static const std::optional<QuestionSet>& GetQuestion(engine::Scene& scene);

  Web() = default;

  void on_create() override;

  // `op` sent now on the scene's service client: Ask(scene, &Web::Call_SubLevel, main). A scene
  // without one gives a request that was never sent, and never answers.
  template <class... Params, class... Args>
  [[nodiscard]] static Call Ask(engine::Scene& scene, Call (Web::*op)(Params...), Args&&... args) {
    Web* web = Instance(scene);
    return web ? (web->*op)(std::forward<Args>(args)...) : Call{};
  }

  // Sends a request record to the endpoint it names (protocol/requests.h), as a form POST.
  template <class Request>
  [[nodiscard]] Call send(const Request& request) {
    return PostAPI(Address(Request::endpoint), request.fields());
  }

  // The operations under the service's names; the levels are those the caller asks about.
  [[nodiscard]] Call Call_Login() { return send(LoginForm()); }
  [[nodiscard]] Call Call_MainLevel() { return send(protocol::MainLevelRequest{}); }
  [[nodiscard]] Call Call_SubLevel(std::int32_t whichMainLevel) { return send(SubLevelForm(whichMainLevel)); }
  [[nodiscard]] Call Call_Question(std::int32_t whichMainLevel, std::int32_t whichSubLevel) {
    return send(QuestionForm(whichMainLevel, whichSubLevel));
  }
  [[nodiscard]] Call Call_LevelComplete(std::int32_t whichMainLevel, std::int32_t whichSubLevel,
                                        std::optional<protocol::AnswerBatch> answers) {
    return send(LevelCompleteForm(whichMainLevel, whichSubLevel, std::move(answers)));
  }
  [[nodiscard]] Call Call_CoinUpdate(std::int32_t coin, protocol::UpdateCategory category) {
    return send(CoinUpdateForm(coin, category));
  }
  // The report's key goes with it, so a copy sent again counts once.
  [[nodiscard]] Call Call_ReportQuestion(std::int32_t que_id, protocol::ReportReason reason, protocol::OperationKey report_id) {
    return send(protocol::ReportQuestionRequest{.user_id = UserId(), .que_id = que_id, .reason = reason, .report_id = std::move(report_id)});
  }
  [[nodiscard]] Call Call_DailyCheckIn() { return send(protocol::DailyCheckInRequest{.user_id = UserId()}); }
  [[nodiscard]] Call Call_CheckDailyReward() { return send(protocol::CheckDailyRewardRequest{.user_id = UserId()}); }
  [[nodiscard]] Call Call_DailyTimer() { return send(protocol::DailyTimerRequest{.user_id = UserId()}); }
  [[nodiscard]] Call Call_UpdateDailyTimer() { return send(protocol::UpdateDailyTimerRequest{.user_id = UserId()}); }

  // The form each operation sends: what it is given, the player's id and the device.
  [[nodiscard]] protocol::LoginRequest LoginForm() const;
  [[nodiscard]] protocol::SubLevelRequest SubLevelForm(std::int32_t whichMainLevel) const;
  [[nodiscard]] protocol::QuestionRequest QuestionForm(std::int32_t whichMainLevel, std::int32_t whichSubLevel) const;
  [[nodiscard]] protocol::LevelCompleteRequest LevelCompleteForm(std::int32_t whichMainLevel, std::int32_t whichSubLevel,
                                                                 std::optional<protocol::AnswerBatch> answers = std::nullopt) const;
  [[nodiscard]] protocol::CoinUpdateRequest CoinUpdateForm(std::int32_t coin, protocol::UpdateCategory category) const;
  // The logged-in player's id; 0 before a login answer with a user is held.
  [[nodiscard]] std::int32_t UserId() const;
  // The service's id of the round being played, the key of its completion; none before a set
  // that names one is held.
  [[nodiscard]] std::optional<std::int64_t> PlayId() const;

 private:
  [[nodiscard]] std::string DeviceIdText() const;
  [[nodiscard]] std::string LocalTimeText() const;

  platform::LocalTimeText clock_text_;
  engine::Connection registration_;
};

}  // namespace bv
