#pragma once
// The service client: one operation per endpoint of the game's backend service. Each builds
// its form, sends it, and hands the raw answer text to the caller's callback once.
//
// Every answer reaches the callback of its own request: each request keeps its own pending
// callback. One list of waiting callbacks shared by all requests would hand the first answer
// to every caller then waiting and drop the next answer; here overlapping requests never
// receive one another's answers, and a callback that sends a new request from inside its own
// run gets that new request's answer. A transfer that
// failed (no connection, refused, dropped, timed out) delivers the empty text; an HTTP error
// status delivers the body the server sent. The layer never retries; callers decide.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "platform/device/time_text.h"
#include "service/protocol/question_records.h"
#include "service/protocol/requests.h"
#include "service/protocol/update_category.h"
#include "service/web_manager.h"

namespace bv {

class Web : public WebManager {
 public:
  using QuestionEntity = protocol::QuestionEntity;
  using QuestionSet = protocol::QuestionWrapper<QuestionEntity>;
  // Receives the answer text: the body, or the empty text when the transfer failed.
  using Answer = std::function<void(const std::string&)>;

  // The first Web created; later ones do not replace it.
  static inline Web* Instance = nullptr;

  // The last parsed question set; absent until one is set.
  static std::optional<QuestionSet>& GetQuestion() { return getQue; }

  Web() = default;
  ~Web() override;

  void on_create() override;

  void Call_Login(Answer response);
  void Call_MainLevel(Answer response);
  void Call_SubLevel(std::int32_t whichMainLevel, Answer response);
  void Call_Question(Answer response);
  void Call_LevelComplete(Answer response);
  // An empty callback is allowed: the answer is then only logged.
  void Call_CoinUpdate(std::int32_t coin, protocol::UpdateCategory category, Answer response = {});
  void Call_DailyCheckIn(Answer response);
  void Call_CheckDailyReward(Answer response);
  void Call_DailyTimer(Answer response);
  void Call_UpdateDailyTimer(Answer response);

  // Turns a finished transfer into the answer text and hands it to `deliver`.
  void Response(const platform::HttpResult& web, const Answer& deliver) const;

  // The form each operation sends, built from the current app state.
  [[nodiscard]] protocol::LoginRequest LoginForm() const;
  [[nodiscard]] static protocol::SubLevelRequest SubLevelForm(std::int32_t whichMainLevel);
  [[nodiscard]] protocol::QuestionRequest QuestionForm() const;
  [[nodiscard]] static protocol::LevelCompleteRequest LevelCompleteForm();
  [[nodiscard]] static protocol::CoinUpdateRequest CoinUpdateForm(std::int32_t coin, protocol::UpdateCategory category);

 private:
  template <class Request>
  void Send(const Request& request, Answer response);
  // The logged-in player's id; 0 before a login answer with a user is held.
  static std::int32_t UserId();
  [[nodiscard]] std::string DeviceIdText() const;
  [[nodiscard]] std::string LocalTimeText() const;

  static inline std::optional<QuestionSet> getQue;
  platform::LocalTimeText clock_text_;
};

}  // namespace bv
