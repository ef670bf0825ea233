#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "server/answer_cache.h"
#include "server/content_pack.h"
#include "server/game_rules.h"
#include "server/http_exchange.h"
#include "server/service_clock.h"
#include "server/session_table.h"
#include "service/protocol/endpoints.h"

namespace bv::server {

using LogSink = std::function<void(std::string_view line)>;

// What the HTTP routes need; it outlives the server that uses it.
struct ApiContext {
  GameRules& rules;
  SessionStore& sessions;
  const Clock& clock;  // for the sessions' expiry
  const ContentPack& pack;
  std::unordered_map<std::string, protocol::Endpoint> endpoint_by_path;  // path below api/
  std::string manifest_path;                                             // path below api/
  std::string manifest_json;
  std::unordered_set<std::string> pictures;  // pack pictures that may be served
  LogSink log;
  mutable AnswerCache question_answers;  // accepted question sets, by sub level and language
  // For the operators: why the service is not ready (GET /healthz answers 503 with it), none
  // when it is; and the text of GET /metrics. Empty: those paths are not served.
  std::function<std::optional<std::string>()> health;
  std::function<std::string()> metrics;
  // Told of each repeat of an answered operation (a purchase, a claim, a completion sent
  // again), answered from the ledger: the endpoint's index in request_labels().
  std::function<void(std::size_t endpoint)> repeated;
};

// The names requests are counted and logged under: the endpoints' own names (whatever path
// the settings give them), then "resources", "pictures", "healthz", "metrics" and "other", so
// no text of a request reaches a log line or a metric.
const std::vector<std::string>& request_labels();
// The index in request_labels() of the request's name.
std::size_t request_label(const ApiContext& context, const HttpRequest& request);

// Answers one request: POST api/<endpoint path> for the endpoints, GET api/<manifest path>,
// GET pictures/<path>, and a JSON 404 or 405 for anything else. Never throws: a failure is a
// 500 answer of its own, without the headers (a session cookie) of the answer it replaces.
HttpResponse answer_request(const ApiContext& context, const HttpRequest& request);

// Whether answering the request may wait on the storage or the disk (the endpoints but the
// main level list, and pictures); those run on the worker threads.
bool may_block(const ApiContext& context, const HttpRequest& request);

// The JSON answer for a request the HTTP server refused before it was complete (400 malformed,
// 413 body too large, 431 head too large); `head` has its method and path when known.
HttpResponse refuse_request(const ApiContext& context, int status, const HttpRequest& head);

}  // namespace bv::server
