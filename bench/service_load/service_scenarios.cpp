#include "service_scenarios.h"

#include <chrono>
#include <memory>
#include <stdexcept>

#include <nlohmann/json.hpp>

#include "load_client.h"
#include "service/protocol/endpoints.h"
#include "service/protocol/requests.h"

namespace bv::load {
namespace {

using protocol::Endpoint;

// The answer counts only with the endpoint's acceptance in it, not just HTTP 200:
// refusals of the rules are 200 too.
bool accepted(const std::optional<Reply>& reply, std::string_view marker) {
  return reply && reply->status == 200 && reply->body.find(marker) != std::string::npos;
}

constexpr std::string_view login_ok = "\"sucess\":2";
constexpr std::string_view questions_ok = "\"success\":1";
constexpr std::string_view complete_ok = "\"Success\":1";

// A game client on one connection: its login, then the forms of its play.
class Player {
 public:
  Player(const std::string& base_url, std::string device_id) : client_(base_url), device_id_(std::move(device_id)) {
    login_body_ = form_body(protocol::LoginRequest{device_id_, "2026-01-01 09:00:00"}.fields());
  }

  bool login() {
    auto reply = client_.post(api_path(Endpoint::Login), login_body_);
    if (!accepted(reply, login_ok)) return false;
    client_.set_cookie(cookie_pair(reply->set_cookie));
    user_id_ = nlohmann::json::parse(reply->body).at("user").at("user_id").get<std::int32_t>();
    return true;
  }

  void must_login() {
    if (!login()) throw std::runtime_error("login of " + device_id_ + " was not accepted");
  }

  void play(LevelChoice level) {
    questions_body_ = form_body(question_request(device_id_, user_id_, level).fields());
    protocol::LevelCompleteRequest c;
    c.user_id = user_id_;
    c.main_level_id = level.main_level_id;
    c.sub_level_id = level.sub_level_id;
    complete_body_ = form_body(c.fields());
  }

  bool login_again() { return accepted(client_.post(api_path(Endpoint::Login), login_body_), login_ok); }
  std::optional<Reply> fetch_questions() { return client_.post(api_path(Endpoint::Question), questions_body_); }
  bool question_set() { return accepted(fetch_questions(), questions_ok); }
  bool level_complete() {
    return accepted(client_.post(api_path(Endpoint::LevelComplete), complete_body_), complete_ok);
  }
  bool any_answer() {
    auto reply = fetch_questions();
    return reply && reply->status == 200;
  }
  std::optional<Reply> post(Endpoint e, const protocol::FormFields& fields) {
    return client_.post(api_path(e), form_body(fields));
  }
  std::int32_t user_id() const { return user_id_; }
  void set_user(std::int32_t user_id, const std::string& cookie) {
    user_id_ = user_id;
    client_.set_cookie(cookie);
  }

 private:
  LoadClient client_;
  std::string device_id_;
  std::int32_t user_id_ = 0;
  std::string login_body_;
  std::string questions_body_;
  std::string complete_body_;
};

nlohmann::json answer_of(const std::optional<Reply>& reply, std::string_view what) {
  if (!reply || reply->status != 200) throw std::runtime_error(std::string(what) + " did not answer 200");
  return nlohmann::json::parse(reply->body);
}

const std::string& target(const Targets& targets, int connection) {
  return targets.at(static_cast<std::size_t>(connection) % targets.size());
}

template <class Make>
std::vector<Operation> per_connection(int connections, Make make) {
  std::vector<Operation> out;
  for (int i = 0; i < connections; ++i) out.push_back(make(i));
  return out;
}

std::shared_ptr<Player> player_in(const std::string& base_url, const std::string& device, LevelChoice level) {
  auto p = std::make_shared<Player>(base_url, device);
  p->must_login();
  p->play(level);
  return p;
}

}  // namespace

std::string api_path(Endpoint e) { return "/api/" + std::string(protocol::endpoint_info(e).default_path); }

protocol::QuestionRequest question_request(const std::string& device_id, std::int32_t user_id, LevelChoice level) {
  protocol::QuestionRequest q;
  q.device_id = device_id;
  q.user_id = user_id;
  q.current_time = "2026-01-01 09:00:05";
  q.main_level_id = level.main_level_id;
  q.sub_level_id = level.sub_level_id;
  return q;
}

LevelChoice first_open_level(const std::string& base_url) {
  Player scout(base_url, "load-scout");
  scout.must_login();
  const auto mains = answer_of(scout.post(Endpoint::MainLevel, {}), "main_levels");
  LevelChoice out;
  out.main_level_id = mains.at("level").at(0).at("level_id").get<std::int32_t>();
  const auto subs = answer_of(scout.post(Endpoint::SubLevel, protocol::SubLevelRequest{scout.user_id(), out.main_level_id}.fields()),
                              "sub_levels");
  out.sub_level_id = subs.at("level").at(0).at("sub_level_id").get<std::int32_t>();
  return out;
}

std::size_t question_set_bytes(const std::string& base_url, LevelChoice level) {
  auto reply = player_in(base_url, "load-scout", level)->fetch_questions();
  if (!accepted(reply, questions_ok)) throw std::runtime_error("the question set was not handed out");
  return reply->body.size();
}

std::vector<Operation> login_load(const Targets& targets, int connections) {
  return per_connection(connections, [&](int i) -> Operation {
    auto p = std::make_shared<Player>(target(targets, i), "load-login-" + std::to_string(i));
    return [p] { return p->login_again(); };
  });
}

std::vector<Operation> question_set_load(const Targets& targets, int connections, LevelChoice level) {
  return per_connection(connections, [&](int i) -> Operation {
    auto p = player_in(target(targets, i), "load-questions-" + std::to_string(i), level);
    return [p] { return p->question_set(); };
  });
}

std::vector<Operation> level_complete_load(const Targets& targets, int connections, LevelChoice level) {
  return per_connection(connections, [&](int i) -> Operation {
    auto p = player_in(target(targets, i), "load-complete-" + std::to_string(i), level);
    return [p] { return p->question_set() && p->level_complete(); };
  });
}

std::vector<Operation> main_levels_load(const Targets& targets, int connections) {
  return per_connection(connections, [&](int i) -> Operation {
    auto p = std::make_shared<Player>(target(targets, i), "load-lists-" + std::to_string(i));
    return [p] { return accepted(p->post(Endpoint::MainLevel, {}), questions_ok); };
  });
}

std::vector<Operation> account_creation_load(const Targets& targets, int connections) {
  // Device names differ from run to run, so every login of every run is a first one.
  const std::string run = std::to_string(std::chrono::steady_clock::now().time_since_epoch().count());
  return per_connection(connections, [&](int i) -> Operation {
    auto client = std::make_shared<LoadClient>(target(targets, i));
    auto count = std::make_shared<std::int64_t>(0);
    const std::string device = "load-new-" + run + "-" + std::to_string(i) + "-";
    return [client, count, device] {
      const std::string body =
          form_body(protocol::LoginRequest{device + std::to_string(++*count), "2026-01-01 09:00:00"}.fields());
      return accepted(client->post(api_path(Endpoint::Login), body), login_ok);
    };
  });
}

std::vector<Operation> fixed_body_load(const std::string& base_url, int connections, LevelChoice level) {
  return per_connection(connections, [&](int i) -> Operation {
    auto p = std::make_shared<Player>(base_url, "load-fixed-" + std::to_string(i));
    // The same request bytes as the question-set load, cookie included.
    p->set_user(i + 1, "bv_session=" + std::string(64, 'a'));
    p->play(level);
    return [p] { return p->any_answer(); };
  });
}

}  // namespace bv::load
