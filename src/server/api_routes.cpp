/*
 * Turns one HTTP request into its answer: an API endpoint, the manifest, a picture, health or
 * metrics. answer_request wraps route, so that an exception ends as a 500; route chooses by method
 * and path, and dispatch by endpoint. serve reads and checks the form, then the session, and only
 * then lets the game rules act. request_label and may_block sort the same paths without answering
 * them, so a new path has to be made known there as well. What the handlers share comes in through
 * ApiContext.
 */
#include "server/api_routes.h"

#include <fstream>
#include <sstream>

#include "server/form_reader.h"
#include "server/picture_path.h"
#include "service/protocol/codec.h"
#include "service/protocol/refusal.h"

namespace bv::server {
namespace {

using protocol::Endpoint;

constexpr std::string_view api_prefix = "/api/";
constexpr std::string_view health_path = "/healthz";
constexpr std::string_view metrics_path = "/metrics";
// In the order of the extra names at the end of request_labels: request_label uses the value as an
// offset into that list, so the two must change together.
enum class Extra : std::size_t { Resources, Pictures, Healthz, Metrics, Other };
constexpr std::string_view pictures_prefix = "/pictures/";
constexpr std::string_view json_type = "application/json";
constexpr std::string_view form_type = "application/x-www-form-urlencoded";

// Text that is not UTF-8 (stored before the service checked it, or a path) goes out with
// its bad bytes replaced, so that encoding an answer cannot fail.
std::string json_text(const nlohmann::json& body) {
  return body.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

HttpResponse json_answer(int status, const nlohmann::json& body) {
  return HttpResponse{status, std::string(json_type), json_text(body), {}};
}

std::optional<Endpoint> endpoint_of(const ApiContext& ctx, const std::string& request_path) {
  if (!request_path.starts_with(api_prefix)) return std::nullopt;
  // The map's paths lack the prefix: /api/x is looked up as x.
  const auto it = ctx.endpoint_by_path.find(request_path.substr(api_prefix.size()));
  if (it == ctx.endpoint_by_path.end()) return std::nullopt;
  return it->second;
}

// Refusals use the endpoint's own status key, so the client reads them as "not accepted".
HttpResponse refuse_with(const ApiContext& ctx, const HttpRequest& req, int status, const nlohmann::json& body,
                         const std::string& message) {
  if (ctx.log) ctx.log("Service refused : " + req.method + " " + req.path + " " + std::to_string(status) + " " + message);
  return json_answer(status, body);
}

HttpResponse refuse(const ApiContext& ctx, const HttpRequest& req, int status, std::optional<Endpoint> endpoint,
                    const std::string& message) {
  // Without a known endpoint there is no status key to use, so the body holds the message alone.
  const nlohmann::json body = endpoint ? protocol::refusal(*endpoint, message) : nlohmann::json{{"message", message}};
  return refuse_with(ctx, req, status, body, message);
}

std::string_view trimmed(std::string_view text) {
  const auto first = text.find_first_not_of(" \t");
  if (first == std::string_view::npos) return {};
  const auto last = text.find_last_not_of(" \t");
  return text.substr(first, last - first + 1);
}

// The media type must be exactly the form type; parameters such as a charset may follow.
bool is_form_body(const HttpRequest& req) {
  if (req.body.empty()) return true;
  const std::string_view type = req.header("Content-Type");
  // Without a semicolon, find gives npos and substr keeps the whole value. With "; charset=utf-8"
  // at the end, only the part before the semicolon is compared.
  return same_ascii_text(trimmed(type.substr(0, type.find(';'))), form_type);
}

// A request that names a user must carry a live session of that same user.
bool session_allows(const ApiContext& ctx, const HttpRequest& req, std::int32_t user_id) {
  const std::int64_t now = ctx.clock.now();
  // One matching token is enough, so an outdated cookie sent beside the live one does not shut the
  // user out.
  for (const std::string& token : session_cookies(req.header("Cookie"))) {
    if (ctx.sessions.user_of(token, now) == user_id) return true;
  }
  return false;
}

// Reads and checks the whole form before anything changes: its type, every field UTF-8,
// the request's fields present, well formed and within their limits.
template <class Request>
std::optional<std::string> read_checked(const HttpRequest& req, Request& request) {
  if (!is_form_body(req)) return "body must be application/x-www-form-urlencoded";
  protocol::FormFields form;
  std::optional<std::string> problem = parse_form(req.body, form);
  // Each check runs only if those before it found nothing. The first problem is the one reported,
  // and read_request sees only a form that parsed and is UTF-8.
  if (!problem) problem = check_utf8(form);
  if (!problem) problem = read_request(form, request);
  if (!problem) problem = check_limits(request);
  return problem;
}

// Reads the form and checks the session, then hands the request to `answer`.
template <class Request, class Answer>
HttpResponse serve(const ApiContext& ctx, const HttpRequest& req, Answer&& answer) {
  constexpr Endpoint endpoint = Request::endpoint;
  Request request;
  // The form comes before the session because the user id to check is one of its fields. A
  // malformed request therefore gets 400 even when it has no session.
  if (const auto problem = read_checked(req, request)) return refuse(ctx, req, 400, endpoint, *problem);
  // Decided at compile time: a request type gets the session check by having a field of exactly
  // this name.
  if constexpr (requires { request.user_id; }) {
    if (!session_allows(ctx, req, request.user_id)) {
      return refuse(ctx, req, 403, endpoint, "no session of user " + std::to_string(request.user_id));
    }
  }
  return answer(request);
}

// Lets dispatch pass just a method of GameRules: the request and answer types are deduced from its
// signature, and the request type brings its endpoint.
template <class Request, class Answer>
HttpResponse serve(const ApiContext& ctx, const HttpRequest& req, Answer (GameRules::*operation)(const Request&)) {
  return serve<Request>(ctx, req, [&](const Request& request) {
    const Answer answer = (ctx.rules.*operation)(request);
    // Answer types without a repeat field skip this at compile time. A repeated request is
    // reported to the callback, if there is one, and is still answered with 200.
    if constexpr (requires { answer.repeat; }) {
      if (answer.repeat && ctx.repeated) ctx.repeated(static_cast<std::size_t>(Request::endpoint));
    }
    return json_answer(200, protocol::encode(answer));
  });
}

HttpResponse serve_login(const ApiContext& ctx, const HttpRequest& req) {
  return serve<protocol::LoginRequest>(ctx, req, [&](const protocol::LoginRequest& request) {
    const LoginAnswer answer = ctx.rules.login(request, req.peer);
    // A login that has to wait gets 429, with the seconds both in the body and in the standard
    // Retry-After header. It returns before any session is opened.
    if (answer.retry_after > 0) {
      nlohmann::json body = protocol::refusal(Endpoint::Login, answer.wire.message);
      body["retry_after"] = answer.retry_after;
      HttpResponse out = refuse_with(ctx, req, 429, body, answer.wire.message);
      out.headers.emplace_back("Retry-After", std::to_string(answer.retry_after));
      return out;
    }
    HttpResponse out = json_answer(200, protocol::encode(answer.wire));
    // The session opens only once its answer is ready to go.
    if (answer.wire.user) {
      // An answer without a user gets no cookie and opens no session.
      out.headers.emplace_back("Set-Cookie", session_set_cookie(ctx.sessions.open(answer.wire.user->user_id, ctx.clock.now())));
    }
    return out;
  });
}

// An accepted question set is the same text for every play of its sub level but its play id,
// which goes in front of the kept text.
HttpResponse serve_questions(const ApiContext& ctx, const HttpRequest& req) {
  return serve<protocol::QuestionRequest>(ctx, req, [&](const protocol::QuestionRequest& request) {
    ServedQuestions served = ctx.rules.questions(request);
    QuestionSet& answer = served.set;
    // Refused sets leave here, so the cache holds accepted ones only.
    if (answer.success != 1) return json_answer(200, protocol::encode(answer));
    const std::string language = request_language(req.header("Content-Language"));
    // Taken now, because the lambda below sets the answer's own play id to 0.
    const std::int64_t play_id = answer.play_id;
    // The language index fills the lowest 16 bits and the sub level those above: sub level 3 with
    // index 1 gives 3 * 65536 + 1 = 196609. An index of 65536 or more would run into the next sub
    // level's keys. The id is widened before the shift, so that it cannot overflow 32 bits.
    const std::int64_t key = (std::int64_t{request.sub_level_id} << 16) + ctx.pack.language_index(language);
    // The lambda runs only when no text of this generation is kept, so a hit spares both adding
    // the questions and encoding them. It runs inside get, while the locals it refers to are
    // alive.
    const auto kept = ctx.question_answers.get(key, served.holds.generation, [&] {
      ctx.rules.add_questions(served, language);
      answer.play_id = 0;
      nlohmann::json body = protocol::encode(answer);
      body.erase("play_id");
      return json_text(body);
    });
    std::string body = "{\"play_id\":" + std::to_string(play_id) + ",";
    // Copying from position 1 leaves out the kept text's opening brace: for play 7, a kept {"a":1}
    // goes out as {"play_id":7,"a":1}. The kept object needs at least one field, or the comma
    // would be followed by the closing brace.
    body.append(*kept, 1);
    return HttpResponse{200, std::string(json_type), std::move(body), {}};
  });
}

// Does without serve, and so without a session check: main_levels takes no request, and the form
// is read only to be checked.
HttpResponse serve_main_levels(const ApiContext& ctx, const HttpRequest& req) {
  protocol::MainLevelRequest request;
  if (const auto problem = read_checked(req, request)) return refuse(ctx, req, 400, Endpoint::MainLevel, *problem);
  return json_answer(200, protocol::encode(ctx.rules.main_levels()));
}

HttpResponse dispatch(const ApiContext& ctx, Endpoint endpoint, const HttpRequest& req) {
  // There is no default label, so a compiler with switch warnings on points out an endpoint added
  // without a handler.
  switch (endpoint) {
    case Endpoint::Login: return serve_login(ctx, req);
    case Endpoint::MainLevel: return serve_main_levels(ctx, req);
    case Endpoint::SubLevel: return serve(ctx, req, &GameRules::sub_levels);
    case Endpoint::Question: return serve_questions(ctx, req);
    case Endpoint::LevelComplete: return serve(ctx, req, &GameRules::level_complete);
    case Endpoint::CoinUpdate: return serve(ctx, req, &GameRules::coin_update);
    case Endpoint::DailyCheckIn: return serve(ctx, req, &GameRules::daily_check_in);
    case Endpoint::CheckDailyReward: return serve(ctx, req, &GameRules::check_daily_reward);
    case Endpoint::DailyTimer: return serve(ctx, req, &GameRules::daily_timer);
    case Endpoint::UpdateDailyTimer: return serve(ctx, req, &GameRules::update_daily_timer);
    case Endpoint::ClaimPrize: return serve(ctx, req, &GameRules::claim_prize);
    case Endpoint::OwedPrizes: return serve(ctx, req, &GameRules::owed_prizes);
    case Endpoint::ReportQuestion: return serve(ctx, req, &GameRules::report_question);
  }
  return refuse(ctx, req, 404, std::nullopt, "no endpoint " + req.path);
}

HttpResponse not_found() { return HttpResponse{404, "text/plain", "not found", {}}; }

HttpResponse serve_picture(const ApiContext& ctx, const std::string& path) {
  const auto type = picture_content_type(path);
  // Only pictures the pack names are served, so nothing else below the folder leaks.
  if (!is_safe_relative_path(path) || !type || !ctx.pictures.contains(path)) return not_found();
  std::ifstream in(ctx.pack.pictures_dir() / path, std::ios::binary);
  // A picture the pack names but the folder lacks gets the same 404 as an unknown one.
  if (!in.is_open()) return not_found();
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return HttpResponse{200, std::string(*type), bytes.str(), {{"Cache-Control", "public, max-age=86400"}}};
}

HttpResponse serve_health(const ApiContext& ctx) {
  std::optional<std::string> problem;
  // An exception from the check is itself a finding: caught here it answers 503 with its text,
  // where answer_request would make it a 500.
  try {
    problem = ctx.health();
  } catch (const std::exception& e) {
    problem = std::string("storage: ") + e.what();
  }
  if (problem && ctx.log) ctx.log("Service not ready : " + *problem);
  return json_answer(problem ? 503 : 200, nlohmann::json{{"status", problem ? *problem : "ready"}});
}

HttpResponse route(const ApiContext& ctx, const HttpRequest& req) {
  // Health and metrics are optional callbacks. Where one is not set, its path falls through to the
  // 404 at the end.
  if (req.method == "GET" && req.path == health_path && ctx.health) return serve_health(ctx);
  if (req.method == "GET" && req.path == metrics_path && ctx.metrics) {
    return HttpResponse{200, "text/plain; version=0.0.4; charset=utf-8", ctx.metrics(), {}};
  }
  const bool api = req.path.starts_with(api_prefix);
  if (req.method == "POST" && api) {
    const auto endpoint = endpoint_of(ctx, req.path);
    if (!endpoint) return refuse(ctx, req, 404, std::nullopt, "no endpoint " + req.path);
    return dispatch(ctx, *endpoint, req);
  }
  if (req.method == "GET" && api) {
    // The manifest is the one path under /api/ that a GET can fetch. A known endpoint answers 405,
    // to tell a wrong method from a wrong path.
    if (req.path.substr(api_prefix.size()) == ctx.manifest_path) return HttpResponse{200, std::string(json_type), ctx.manifest_json, {}};
    const auto endpoint = endpoint_of(ctx, req.path);
    if (endpoint) return refuse(ctx, req, 405, endpoint, "endpoints take POST");
    return refuse(ctx, req, 404, std::nullopt, "no endpoint " + req.path);
  }
  // The size test leaves a bare /pictures/, which names no file, to the 404 below.
  if (req.method == "GET" && req.path.starts_with(pictures_prefix) && req.path.size() > pictures_prefix.size()) {
    return serve_picture(ctx, req.path.substr(pictures_prefix.size()));
  }
  return refuse(ctx, req, 404, endpoint_of(ctx, req.path), "HTTP 404");
}

}  // namespace

HttpResponse answer_request(const ApiContext& ctx, const HttpRequest& req) {
  // Stays as it is when something other than a std::exception is thrown.
  std::string detail = "unknown exception";
  try {
    return route(ctx, req);
  } catch (const std::exception& e) {
    detail = e.what();
  } catch (...) {
  }
  // Logging and building the refusal can throw too, so they have a try of their own with a plain
  // text answer behind it. The detail goes to the log only; the client reads "internal error".
  try {
    if (ctx.log) ctx.log("Service error : " + req.path + " : " + detail);
    return refuse(ctx, req, 500, endpoint_of(ctx, req.path), "internal error");
  } catch (...) {
    return HttpResponse{500, "text/plain", "internal error", {}};
  }
}

const std::vector<std::string>& request_labels() {
  // Built on the first call and kept; threads that come meanwhile wait until it is done.
  static const std::vector<std::string> labels = [] {
    std::vector<std::string> out;
    // request_label uses an endpoint's enum value as its index here, so endpoints() must list them
    // in the order of the enum.
    for (const auto& info : protocol::endpoints()) out.emplace_back(info.default_path);
    for (const char* extra : {"resources", "pictures", "healthz", "metrics", "other"}) out.emplace_back(extra);
    return out;
  }();
  return labels;
}

std::size_t request_label(const ApiContext& ctx, const HttpRequest& req) {
  // The extras follow the endpoints: with 13 endpoints, Pictures (1) has index 14.
  const auto extra = [](Extra e) { return protocol::endpoint_count + static_cast<std::size_t>(e); };
  // The method plays no part, so a GET refused with 405 is still counted under its endpoint.
  if (const auto endpoint = endpoint_of(ctx, req.path)) return static_cast<std::size_t>(*endpoint);
  if (req.path.starts_with(api_prefix) && req.path.substr(api_prefix.size()) == ctx.manifest_path) {
    return extra(Extra::Resources);
  }
  if (req.path.starts_with(pictures_prefix)) return extra(Extra::Pictures);
  if (req.path == health_path) return extra(Extra::Healthz);
  if (req.path == metrics_path) return extra(Extra::Metrics);
  return extra(Extra::Other);
}

bool may_block(const ApiContext& ctx, const HttpRequest& req) {
  // Pictures are read from files, and the health check runs a callback that can fail on storage.
  // The manifest and metrics answer false.
  if (req.method == "GET") return req.path.starts_with(pictures_prefix) || req.path == health_path;
  const auto endpoint = endpoint_of(ctx, req.path);
  // Among the endpoints only MainLevel answers false, and an unknown path does too, as it is
  // refused without calling the rules.
  return req.method == "POST" && endpoint && *endpoint != Endpoint::MainLevel;
}

HttpResponse refuse_request(const ApiContext& ctx, int status, const HttpRequest& head) {
  // Any status other than 413 and 431 is worded as a malformed request, so a new one needs its own
  // case here.
  const std::string message = status == 413   ? "request body too large"
                              : status == 431 ? "request head too large"
                                              : "malformed request";
  return refuse(ctx, head, status, endpoint_of(ctx, head.path), message);
}

}  // namespace bv::server
