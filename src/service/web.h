#pragma once
// The service client: one operation per endpoint of the game's backend service. Each builds
// its form from the app state and the device, sends it, and delivers the raw answer text once:
// through the returned Call (awaited in a routine of the caller), or to a callback kept in the
// caller's Calls. Either way the request lives only as long as its caller holds it.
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
  // The last parsed question set; absent until one is set.
  static std::optional<QuestionSet>& GetQuestion(engine::Scene& scene);

  Web() = default;

  void on_create() override;

  [[nodiscard]] Call Call_Login();
  [[nodiscard]] Call Call_MainLevel();
  [[nodiscard]] Call Call_SubLevel(std::int32_t whichMainLevel);
  [[nodiscard]] Call Call_Question();
  [[nodiscard]] Call Call_LevelComplete();
  [[nodiscard]] Call Call_CoinUpdate(std::int32_t coin, protocol::UpdateCategory category);
  [[nodiscard]] Call Call_DailyCheckIn();
  [[nodiscard]] Call Call_CheckDailyReward();
  [[nodiscard]] Call Call_DailyTimer();
  [[nodiscard]] Call Call_UpdateDailyTimer();

  // The same, with the answer handed to `response` (which may be empty: the answer is then only
  // logged); the request lives as long as `owner`.
  void Call_Login(Calls& owner, Answer response) { owner.add(Call_Login(), std::move(response)); }
  void Call_MainLevel(Calls& owner, Answer response) { owner.add(Call_MainLevel(), std::move(response)); }
  void Call_SubLevel(std::int32_t whichMainLevel, Calls& owner, Answer response) {
    owner.add(Call_SubLevel(whichMainLevel), std::move(response));
  }
  void Call_Question(Calls& owner, Answer response) { owner.add(Call_Question(), std::move(response)); }
  void Call_LevelComplete(Calls& owner, Answer response) { owner.add(Call_LevelComplete(), std::move(response)); }
  void Call_CoinUpdate(std::int32_t coin, protocol::UpdateCategory category, Calls& owner, Answer response = {}) {
    owner.add(Call_CoinUpdate(coin, category), std::move(response));
  }
  void Call_DailyCheckIn(Calls& owner, Answer response) { owner.add(Call_DailyCheckIn(), std::move(response)); }
  void Call_CheckDailyReward(Calls& owner, Answer response) { owner.add(Call_CheckDailyReward(), std::move(response)); }
  void Call_DailyTimer(Calls& owner, Answer response) { owner.add(Call_DailyTimer(), std::move(response)); }
  void Call_UpdateDailyTimer(Calls& owner, Answer response) { owner.add(Call_UpdateDailyTimer(), std::move(response)); }

  // The form each operation sends, built from the app state it is given and the device.
  [[nodiscard]] protocol::LoginRequest LoginForm() const;
  [[nodiscard]] static protocol::SubLevelRequest SubLevelForm(const AppState& state, std::int32_t whichMainLevel);
  [[nodiscard]] protocol::QuestionRequest QuestionForm(const AppState& state) const;
  [[nodiscard]] static protocol::LevelCompleteRequest LevelCompleteForm(const AppState& state);
  [[nodiscard]] static protocol::CoinUpdateRequest CoinUpdateForm(const AppState& state, std::int32_t coin,
                                                                  protocol::UpdateCategory category);

 private:
  template <class Request>
  Call Send(const Request& request);
  // The logged-in player's id; 0 before a login answer with a user is held.
  static std::int32_t UserId(const AppState& state);
  [[nodiscard]] std::string DeviceIdText() const;
  [[nodiscard]] std::string LocalTimeText() const;
  [[nodiscard]] AppState& state() const;

  platform::LocalTimeText clock_text_;
  engine::Connection registration_;
};

}  // namespace bv
