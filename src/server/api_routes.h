#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>

#include <httplib.h>

#include "server/answer_cache.h"
#include "server/content_pack.h"
#include "server/game_rules.h"
#include "server/session_table.h"
#include "service/protocol/endpoints.h"

namespace bv::server {

using LogSink = std::function<void(std::string_view line)>;

// What the HTTP routes need; it outlives the server that uses it.
struct ApiContext {
  GameRules& rules;
  SessionTable& sessions;
  const ContentPack& pack;
  std::unordered_map<std::string, protocol::Endpoint> endpoint_by_path;  // path below api/
  std::string manifest_path;                                             // path below api/
  std::string manifest_json;
  std::unordered_set<std::string> pictures;  // pack pictures that may be served
  LogSink log;
  mutable AnswerCache question_answers;  // accepted question sets, by sub level
};

// POST api/<endpoint path> for the ten endpoints, GET api/<manifest path>, GET pictures/<path>,
// and JSON bodies for errors the library raises itself (too large, not found).
void install_routes(httplib::Server& server, const ApiContext& context);

}  // namespace bv::server
