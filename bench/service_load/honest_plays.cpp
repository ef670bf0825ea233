/*
 * Turns logged-in accounts into a steady supply of plays old enough to complete. The constructor
 * builds one Ring per connection, fills the rings in parallel through join, waits for the newest
 * first play to ripen and then makes one operation per ring. An operation completes the next
 * account's play and starts another, so plays age while the ring goes round. question_ids stands
 * apart: it logs in by itself and reads the ids from one set.
 */
#include "honest_plays.h"

#include <charconv>
#include <stdexcept>
#include <string_view>
#include <thread>

#include <nlohmann/json.hpp>

#include "load_client.h"
#include "service/protocol/endpoints.h"
#include "service/protocol/requests.h"

namespace bv::load {
namespace {

using protocol::Endpoint;
using SteadyClock = std::chrono::steady_clock;

// The play id without parsing the whole answer: the load generator's time is in every
// operation's latency, and a closed loop runs slower for it whatever the service does.
std::int64_t play_id_of(const std::string& body) {
  // The digits must follow the colon directly: "play_id":42, gives 42, since from_chars stops at
  // the comma. A missing key or an unreadable number gives 0.
  constexpr std::string_view key = "\"play_id\":";
  const auto at = body.find(key);
  if (at == std::string::npos) return 0;
  std::int64_t id = 0;
  const char* from = body.data() + at + key.size();
  std::from_chars(from, body.data() + body.size(), id);
  return id;
}

// Matches exact text, so the capital S matters: the question set's answer, checked in start_play,
// spells its key in lower case.
bool accepted_completion(const std::optional<Reply>& reply) {
  if (!reply || reply->status != 200 || reply->body.find("\"Success\":1") == std::string::npos) return false;
  return reply->body.find("\"repeat\":true") == std::string::npos;  // a repeat paid nothing
}

}  // namespace

struct HonestPlayLoad::Ring {
  // One account of the ring: its session and its play under way.
  struct Account {
    std::string cookie;
    // Encoded once in join and reused for every play, which keeps work out of the measured loop.
    std::string questions_body;
    protocol::LevelCompleteRequest complete;
    SteadyClock::time_point started{};
  };

  LoadClient client;
  std::vector<Account> accounts;
  std::size_t next = 0;
  std::chrono::milliseconds play_time;
  bool play_ids;
  std::optional<protocol::AnswerBatch> answers;
  std::size_t waits = 0;

  Ring(const std::string& base_url, const HonestPlays& plays)
      : client(base_url), play_time(plays.play_time), play_ids(plays.play_ids), answers(plays.answers) {}

  bool start_play(Account& a) {
    // All accounts of a ring share one client, so the session cookie must be switched before an
    // account's request.
    client.set_cookie(a.cookie);
    const auto reply = client.post(api_path(Endpoint::Question), a.questions_body);
    if (!reply || reply->status != 200 || reply->body.find("\"success\":1") == std::string::npos) return false;
    // Taken once the answer is in, so the request's own travel time never counts towards the play
    // time.
    a.started = SteadyClock::now();
    if (play_ids) a.complete.play_id = play_id_of(reply->body);
    return true;
  }

  void join(const std::string& device, LevelChoice level) {
    const auto login = client.post(api_path(Endpoint::Login), form_body(protocol::LoginRequest{device, "2026-01-01 09:00:00"}.fields()));
    if (!login || login->status != 200) throw std::runtime_error("login of " + device + " was not accepted");
    Account a;
    a.cookie = cookie_pair(login->set_cookie);
    const auto user_id = nlohmann::json::parse(login->body).at("user").at("user_id").get<std::int32_t>();
    a.questions_body = form_body(question_request(device, user_id, level).fields());
    a.complete.user_id = user_id;
    a.complete.main_level_id = level.main_level_id;
    a.complete.sub_level_id = level.sub_level_id;
    a.complete.answers = answers;
    // The account enters the ring only with a play under way, because operate expects one to
    // complete.
    if (!start_play(a)) throw std::runtime_error("the first play of " + device + " did not start");
    accounts.push_back(std::move(a));
  }

  // Needs at least one account. The index moves on before anything is sent, so a failure does not
  // hold the ring at one account; with 600 accounts, 599 is followed by 0.
  bool operate() {
    Account& a = accounts[next];
    next = (next + 1) % accounts.size();
    const auto ripe = a.started + play_time;
    if (SteadyClock::now() < ripe) {
      ++waits;
      std::this_thread::sleep_until(ripe);
    }
    client.set_cookie(a.cookie);
    if (!accepted_completion(client.post(api_path(Endpoint::LevelComplete), form_body(a.complete.fields())))) return false;
    return start_play(a);
  }
};

HonestPlayLoad::HonestPlayLoad(const std::string& base_url, LevelChoice level, const HonestPlays& plays) {
  // All rings exist before the threads start, so rings_ does not grow while they index it.
  for (int c = 0; c < plays.connections; ++c) rings_.push_back(std::make_unique<Ring>(base_url, plays));
  // The rings join their accounts side by side, as many logins and first plays at once as connections.
  {
    // Leaving this block joins the threads, so the accounts are complete before the loop below
    // reads them. Each thread touches only its own ring.
    std::vector<std::jthread> joining;
    for (int c = 0; c < plays.connections; ++c) {
      joining.emplace_back([&, c] {
        for (int a = 0; a < plays.accounts_per_connection; ++a) {
          rings_[static_cast<std::size_t>(c)]->join("honest-" + std::to_string(c) + "-" + std::to_string(a), level);
        }
      });
    }
  }
  SteadyClock::time_point last_start{};
  for (const auto& ring : rings_) {
    for (const Ring::Account& a : ring->accounts) last_start = std::max(last_start, a.started);
  }
  // Every ring starts from its oldest play; waiting for the newest makes each of them ripe.
  std::this_thread::sleep_until(last_start + plays.play_time);
  for (const auto& ring : rings_) {
    // The operations hold plain pointers into rings_, so they must not be run after this object is
    // destroyed.
    Ring* r = ring.get();
    operations_.push_back([r] { return r->operate(); });
  }
}

// Defined here, where Ring is complete, because unique_ptr cannot delete an incomplete type.
HonestPlayLoad::~HonestPlayLoad() = default;

// The counters are plain integers, so call this only when no operation is running.
std::size_t HonestPlayLoad::waits() const {
  std::size_t n = 0;
  for (const auto& ring : rings_) n += ring->waits;
  return n;
}

std::vector<std::int32_t> question_ids(const std::string& base_url, LevelChoice level) {
  LoadClient client(base_url);
  const auto login = client.post(api_path(Endpoint::Login), form_body(protocol::LoginRequest{"honest-scout", "t"}.fields()));
  if (!login || login->status != 200) throw std::runtime_error("the scout's login was not accepted");
  client.set_cookie(cookie_pair(login->set_cookie));
  const auto user_id = nlohmann::json::parse(login->body).at("user").at("user_id").get<std::int32_t>();
  const auto set = client.post(api_path(Endpoint::Question), form_body(question_request("honest-scout", user_id, level).fields()));
  if (!set || set->status != 200) throw std::runtime_error("the scout's question set was not handed out");
  const nlohmann::json answer = nlohmann::json::parse(set->body);  // outlives the loop over its list
  std::vector<std::int32_t> out;
  for (const auto& q : answer.at("questionDetail")) out.push_back(q.at("que_id").get<std::int32_t>());
  return out;
}

}  // namespace bv::load
