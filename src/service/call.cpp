/*
 * Sends an HTTP request and turns its outcome into one text: the body, or nothing when the
 * transfer failed. send_request() creates the state, starts the transfer, binds its id for
 * cancelling and returns a Call that owns the state. The completion handler holds that state only
 * weakly, so once the Call is gone a late result is logged and dropped; otherwise arrive() stores
 * the text and runs the callback, once.
 */
#include "service/call.h"

#include <utility>

#include "engine/log.h"
#include "engine/scene.h"

namespace bv {

struct Call::State {
  std::weak_ptr<platform::HttpClient> client;
  platform::HttpClient::RequestId id = 0;
  bool sent = false;
  bool finished = false;
  engine::Pending<std::string> answer;
  Answer deliver;
  platform::HttpResult result;
};

Call::Call() : state_(std::make_shared<State>()) {}

Call& Call::operator=(Call&& other) noexcept {
  if (this != &other) {
    cancel();
    state_ = std::move(other.state_);
  }
  return *this;
}

Call::~Call() { cancel(); }

void Call::cancel() {
  // state_ is null once another Call has taken it over by move assignment.
  if (!state_ || state_->finished) return;
  // Cleared even when nothing was sent, so that a deferred failure cannot reach the callback.
  state_->deliver = nullptr;
  if (!state_->sent) return;
  if (auto client = state_->client.lock()) client->cancel(state_->id);
}

bool Call::finished() const { return state_ && state_->finished; }

const platform::HttpResult& Call::result() const { return state_->result; }

void Call::then(Answer on_answer) {
  // A caller that comes late gets the stored answer at once, inside this call.
  if (state_->finished) {
    if (on_answer) on_answer(state_->answer.value());
    return;
  }
  state_->deliver = std::move(on_answer);
}

const engine::Pending<std::string>& Call::answer() const { return state_->answer; }

std::shared_ptr<Call::State> Call::in_flight(std::weak_ptr<platform::HttpClient> client) {
  auto state = std::make_shared<State>();
  state->client = std::move(client);
  return state;
}

void Call::bind(State& state, platform::HttpClient::RequestId id) {
  state.id = id;
  state.sent = true;
}

void Call::arrive(const std::shared_ptr<State>& state, platform::HttpResult result, std::string text) {
  if (state->finished) return;
  state->result = std::move(result);
  arrive(state, std::move(text));
}

void Call::arrive(const std::shared_ptr<State>& state, std::string text) {
  if (state->finished) return;
  // Set before the callback runs, so that cancelling or destroying the Call from there leaves the
  // finished transfer alone.
  state->finished = true;
  // Moved out first: the callback may destroy the Call, and with it this state's owner.
  Answer deliver = std::move(state->deliver);
  state->answer.set(text);
  if (deliver) deliver(text);
}

namespace {

std::string outcome(const platform::HttpResult& result) {
  if (!result.ok) return "failed (" + result.error + ")";
  return "status " + std::to_string(result.status) + ", " + std::to_string(result.body.size()) + " bytes";
}

}  // namespace

// On success the reference points into `result` and lasts no longer than it does.
const std::string& answer_text(const platform::HttpResult& result) {
  static const std::string nothing;
  return result.ok ? result.body : nothing;
}

Call send_request(engine::Scene& scene, platform::HttpRequest request) {
  engine::Log& log = scene.log();
  log.debug("Web request : " + request.method + " " + request.url);
  auto client = scene.services().shared<platform::HttpClient>();
  auto state = Call::in_flight(client);
  std::weak_ptr<Call::State> weak = state;
  if (!client) {
    // Nothing can be sent; the request still ends, as a failed transfer, after this frame.
    log.error("Web answer : " + request.url + " failed (no HTTP client)");
    scene.defer([weak] {
      if (auto s = weak.lock()) Call::arrive(s, {});
    });
    return Call(std::move(state));
  }
  std::string url = request.url;
  const auto id = client->send(std::move(request), [weak, url = std::move(url), &log](platform::HttpResult result) {
    // Logged before the body is moved out, since outcome() reports its size.
    log.write(result.ok ? engine::LogLevel::debug : engine::LogLevel::warning, "Web answer : " + url + " " + outcome(result));
    auto s = weak.lock();
    if (!s) return;
    // The body moves into the answer text; the result keeps the status and the reason.
    std::string text = result.ok ? std::move(result.body) : std::string();
    // A moved-from string has no guaranteed content, and the body of a failed transfer is dropped
    // here too.
    result.body.clear();
    Call::arrive(s, std::move(result), std::move(text));
  });
  Call::bind(*state, id);
  return Call(std::move(state));
}

}  // namespace bv
