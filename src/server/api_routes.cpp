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
constexpr std::string_view json_type = "application/json";

void send_json(httplib::Response& res, int status, const nlohmann::json& body) {
  res.status = status;
  res.set_content(body.dump(), std::string(json_type));
}

std::optional<Endpoint> endpoint_of(const ApiContext& ctx, const std::string& request_path) {
  if (!request_path.starts_with(api_prefix)) return std::nullopt;
  const auto it = ctx.endpoint_by_path.find(request_path.substr(api_prefix.size()));
  if (it == ctx.endpoint_by_path.end()) return std::nullopt;
  return it->second;
}

// Refusals use the endpoint's own status key, so the client reads them as "not accepted".
void refuse(const ApiContext& ctx, const httplib::Request& req, httplib::Response& res, int status,
            std::optional<Endpoint> endpoint, const std::string& message) {
  nlohmann::json body = endpoint ? protocol::refusal(*endpoint, message) : nlohmann::json{{"message", message}};
  send_json(res, status, body);
  if (ctx.log) ctx.log("Service refused : " + req.method + " " + req.path + " " + std::to_string(status) + " " + message);
}

bool is_form_body(const httplib::Request& req) {
  if (req.body.empty()) return true;
  const std::string type = req.get_header_value("Content-Type");
  return type.starts_with("application/x-www-form-urlencoded");
}

std::optional<std::string> validate(const protocol::LoginRequest& r) {
  constexpr std::size_t longest = 256;
  if (r.device_id.empty()) return "field \"device_id\" must not be empty";
  if (r.device_id.size() > longest) return "field \"device_id\" is longer than 256 bytes";
  if (r.signup_time.size() > longest) return "field \"signup_time\" is longer than 256 bytes";
  return std::nullopt;
}

template <class Request>
std::optional<std::string> validate(const Request&) {
  return std::nullopt;
}

// A request that names a user must carry a session of that same user.
bool session_allows(const ApiContext& ctx, const httplib::Request& req, std::int32_t user_id) {
  for (const std::string& token : session_cookies(req.get_header_value("Cookie"))) {
    if (ctx.sessions.user_of(token) == user_id) return true;
  }
  return false;
}

template <class Request, class Answer>
void serve(const ApiContext& ctx, const httplib::Request& req, httplib::Response& res,
           Answer (GameRules::*operation)(const Request&)) {
  constexpr Endpoint endpoint = Request::endpoint;
  if (!is_form_body(req)) return refuse(ctx, req, res, 400, endpoint, "body must be application/x-www-form-urlencoded");
  protocol::FormFields form;
  Request request;
  std::optional<std::string> problem = parse_form(req.body, form);
  if (!problem) problem = read_request(form, request);
  if (!problem) problem = validate(request);
  if (problem) return refuse(ctx, req, res, 400, endpoint, *problem);
  if constexpr (requires { request.user_id; }) {
    if (!session_allows(ctx, req, request.user_id)) {
      return refuse(ctx, req, res, 403, endpoint, "no session of user " + std::to_string(request.user_id));
    }
  }
  const Answer answer = (ctx.rules.*operation)(request);
  if constexpr (endpoint == Endpoint::Question) {
    if (answer.success == 1) {
      res.status = 200;
      res.set_content(ctx.question_answers.get(request.sub_level_id, [&] { return protocol::encode(answer).dump(); }),
                      std::string(json_type));
      return;
    }
  }
  if constexpr (endpoint == Endpoint::Login) {
    if (answer.user) res.set_header("Set-Cookie", session_set_cookie(ctx.sessions.open(answer.user->user_id)));
  }
  send_json(res, 200, protocol::encode(answer));
}

void serve_main_levels(const ApiContext& ctx, const httplib::Request& req, httplib::Response& res) {
  if (!is_form_body(req)) {
    return refuse(ctx, req, res, 400, Endpoint::MainLevel, "body must be application/x-www-form-urlencoded");
  }
  send_json(res, 200, protocol::encode(ctx.rules.main_levels()));
}

void dispatch(const ApiContext& ctx, Endpoint endpoint, const httplib::Request& req, httplib::Response& res) {
  switch (endpoint) {
    case Endpoint::Login: return serve(ctx, req, res, &GameRules::login);
    case Endpoint::MainLevel: return serve_main_levels(ctx, req, res);
    case Endpoint::SubLevel: return serve(ctx, req, res, &GameRules::sub_levels);
    case Endpoint::Question: return serve(ctx, req, res, &GameRules::questions);
    case Endpoint::LevelComplete: return serve(ctx, req, res, &GameRules::level_complete);
    case Endpoint::CoinUpdate: return serve(ctx, req, res, &GameRules::coin_update);
    case Endpoint::DailyCheckIn: return serve(ctx, req, res, &GameRules::daily_check_in);
    case Endpoint::CheckDailyReward: return serve(ctx, req, res, &GameRules::check_daily_reward);
    case Endpoint::DailyTimer: return serve(ctx, req, res, &GameRules::daily_timer);
    case Endpoint::UpdateDailyTimer: return serve(ctx, req, res, &GameRules::update_daily_timer);
  }
}

void serve_picture(const ApiContext& ctx, const std::string& path, httplib::Response& res) {
  const auto type = picture_content_type(path);
  // Only pictures the pack names are served, so nothing else below the folder leaks.
  if (!is_safe_relative_path(path) || !type || !ctx.pictures.contains(path)) {
    res.status = 404;
    res.set_content("not found", "text/plain");
    return;
  }
  std::ifstream in(ctx.pack.pictures_dir() / path, std::ios::binary);
  if (!in.is_open()) {
    res.status = 404;
    res.set_content("not found", "text/plain");
    return;
  }
  std::ostringstream bytes;
  bytes << in.rdbuf();
  res.set_header("Cache-Control", "public, max-age=86400");
  res.set_content(bytes.str(), std::string(*type));
}

}  // namespace

void install_routes(httplib::Server& server, const ApiContext& ctx) {
  server.Post(R"(/api/.*)", [&ctx](const httplib::Request& req, httplib::Response& res) {
    const auto endpoint = endpoint_of(ctx, req.path);
    if (!endpoint) return refuse(ctx, req, res, 404, std::nullopt, "no endpoint " + req.path);
    dispatch(ctx, *endpoint, req, res);
  });
  server.Get(R"(/api/.*)", [&ctx](const httplib::Request& req, httplib::Response& res) {
    if (req.path.substr(api_prefix.size()) != ctx.manifest_path) {
      const auto endpoint = endpoint_of(ctx, req.path);
      if (endpoint) return refuse(ctx, req, res, 405, endpoint, "endpoints take POST");
      return refuse(ctx, req, res, 404, std::nullopt, "no endpoint " + req.path);
    }
    res.set_content(ctx.manifest_json, std::string(json_type));
  });
  server.Get(R"(/pictures/(.+))", [&ctx](const httplib::Request& req, httplib::Response& res) {
    serve_picture(ctx, req.matches[1].str(), res);
  });
  // Library errors (body too large, unknown path) get a JSON answer as well.
  server.set_error_handler(httplib::Server::HandlerWithResponse([&ctx](const httplib::Request& req, httplib::Response& res) {
    if (!res.body.empty()) return httplib::Server::HandlerResponse::Unhandled;
    const int status = res.status;
    const std::string message = status == 413 ? "request body too large" : "HTTP " + std::to_string(status);
    refuse(ctx, req, res, status, endpoint_of(ctx, req.path), message);
    return httplib::Server::HandlerResponse::Handled;
  }));
  server.set_exception_handler([&ctx](const httplib::Request& req, httplib::Response& res, std::exception_ptr ep) {
    std::string detail = "unknown exception";
    try {
      std::rethrow_exception(ep);
    } catch (const std::exception& e) {
      detail = e.what();
    } catch (...) {
    }
    if (ctx.log) ctx.log("Service error : " + req.path + " : " + detail);
    refuse(ctx, req, res, 500, endpoint_of(ctx, req.path), "internal error");
  });
}

}  // namespace bv::server
