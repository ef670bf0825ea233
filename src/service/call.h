#pragma once
// One request to the game service whose answer text arrives later, on the frame thread.
//
//   const std::string text = co_await web.Call_DailyTimer();   // in a routine of the caller
//   calls_.add(web.Call_CoinUpdate(prize, PLUS), {});           // kept by the caller's Calls
//
// The request belongs to whoever holds the Call: destroying it cancels the transfer, so an
// answer never reaches an object that is gone. A routine that awaits a Call holds it in its
// frame (or in the frame of a task it awaits), and the Call ends with the routine; `Calls` ties
// requests, with or without a callback, to the lifetime of the object that keeps it. The answer is the body the service sent, or the
// empty text when the transfer failed.
#include <functional>
#include <memory>
#include <string>

#include "engine/routine.h"
#include "platform/http/http_client.h"

namespace bv {

namespace engine {
class Scene;
}

class Call {
 public:
  using Answer = std::function<void(const std::string&)>;
  struct State;

  // A request that was never sent: it never answers.
  Call();
  explicit Call(std::shared_ptr<State> state) : state_(std::move(state)) {}
  Call(Call&&) noexcept = default;
  Call& operator=(Call&& other) noexcept;
  Call(const Call&) = delete;
  Call& operator=(const Call&) = delete;
  ~Call();

  [[nodiscard]] bool finished() const;
  // The finished transfer's status and failure reason (its body is the answer text); empty
  // until the answer has come, and for an answer that never was a transfer (no HTTP client).
  [[nodiscard]] const platform::HttpResult& result() const;
  // Hands the answer to `on_answer` when it comes (at once if it came already).
  void then(Answer on_answer);

  bool await_ready() const noexcept { return answer().await_ready(); }
  template <class P>
  void await_suspend(std::coroutine_handle<P> h) const {
    answer().await_suspend(h);
  }
  std::string await_resume() const { return answer().await_resume(); }

  // For the request layer: a transfer in flight on `client`, and the arrival of its answer.
  static std::shared_ptr<State> in_flight(std::weak_ptr<platform::HttpClient> client);
  static void bind(State& state, platform::HttpClient::RequestId id);
  static void arrive(const std::shared_ptr<State>& state, std::string text);
  static void arrive(const std::shared_ptr<State>& state, platform::HttpResult result, std::string text);

 private:
  void cancel();
  [[nodiscard]] const engine::Pending<std::string>& answer() const;
  std::shared_ptr<State> state_;
};

// The answer text of a finished transfer. No status is inspected: an error page is the answer
// as much as a success is; a transfer that failed gives the empty text.
const std::string& answer_text(const platform::HttpResult& result);

// Sends `request` on the HTTP client of `scene`'s services and gives its Call, whose answer is
// the body (or the empty text when the transfer failed). Logs "Web request : ..." and
// "Web answer : ...". Without an HTTP client the answer is the empty text, after this frame.
Call send_request(engine::Scene& scene, platform::HttpRequest request);

}  // namespace bv
