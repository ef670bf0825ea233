#include "service/call.h"

#include <utility>

namespace bv {

struct Call::State {
  std::weak_ptr<platform::HttpClient> client;
  platform::HttpClient::RequestId id = 0;
  bool sent = false;
  bool finished = false;
  engine::Pending<std::string> answer;
  Answer deliver;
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
  if (!state_ || state_->finished) return;
  state_->deliver = nullptr;
  if (!state_->sent) return;
  if (auto client = state_->client.lock()) client->cancel(state_->id);
}

bool Call::finished() const { return state_ && state_->finished; }

void Call::then(Answer on_answer) {
  if (state_->finished) {
    if (on_answer) on_answer(state_->answer.value());
    return;
  }
  state_->deliver = std::move(on_answer);
}

bool Call::await_ready() const noexcept { return state_->answer.ready(); }
void Call::await_suspend(engine::Routine::Handle h) const { state_->answer.await_suspend(h); }
std::string Call::await_resume() const { return state_->answer.value(); }

std::shared_ptr<Call::State> Call::in_flight(std::weak_ptr<platform::HttpClient> client) {
  auto state = std::make_shared<State>();
  state->client = std::move(client);
  return state;
}

void Call::bind(State& state, platform::HttpClient::RequestId id) {
  state.id = id;
  state.sent = true;
}

void Call::arrive(const std::shared_ptr<State>& state, std::string text) {
  if (state->finished) return;
  state->finished = true;
  // Moved out first: the callback may destroy the Call, and with it this state's owner.
  Answer deliver = std::move(state->deliver);
  state->answer.set(text);
  if (deliver) deliver(text);
}

}  // namespace bv
