#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "load_runner.h"
#include "service/protocol/requests.h"

namespace bv::load {

// The sub level every scenario plays: the first (always open) one of the first main level.
struct LevelChoice {
  std::int32_t main_level_id = 0;
  std::int32_t sub_level_id = 0;
};

// Asks the service's own level lists, with a login of its own. Throws std::runtime_error
// when the service does not answer as the protocol says.
LevelChoice first_open_level(const std::string& base_url);

// The servers a load goes to: connection i to the one at i modulo their number (several
// service processes on one store, each connection a player of one of them).
using Targets = std::vector<std::string>;

// One operation per connection, each connection a player of its own, logged in before the
// load starts (the login scenario logs in as its load instead).
std::vector<Operation> login_load(const Targets& targets, int connections);
std::vector<Operation> question_set_load(const Targets& targets, int connections, LevelChoice level);
// One operation is a pair: a question set (which starts a play) and its level complete.
std::vector<Operation> level_complete_load(const Targets& targets, int connections, LevelChoice level);
// The main level list, which needs no login, as every game asks for it first.
std::vector<Operation> main_levels_load(const Targets& targets, int connections);
// Each operation a first login: a new device, so a new account each time.
std::vector<Operation> account_creation_load(const Targets& targets, int connections);
// The question-set request, as the service load sends it, to a server answering a fixed body.
std::vector<Operation> fixed_body_load(const std::string& base_url, int connections, LevelChoice level);

// The path of an endpoint below the service's address ("/api/login").
std::string api_path(protocol::Endpoint endpoint);

// The question-set request of a player for the level, as the game sends it.
protocol::QuestionRequest question_request(const std::string& device_id, std::int32_t user_id, LevelChoice level);

// Size of the question-set answer, for a fixed body of the same size.
std::size_t question_set_bytes(const std::string& base_url, LevelChoice level);

}  // namespace bv::load
