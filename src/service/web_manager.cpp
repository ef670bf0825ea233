#include "service/web_manager.h"

#include <memory>
#include <utility>

#include "engine/node.h"
#include "engine/scene.h"
#include "platform/settings/settings.h"

namespace bv {

namespace {

std::string outcome(const platform::HttpResult& result) {
  if (!result.ok) return "failed (" + result.error + ")";
  return "status " + std::to_string(result.status) + ", " + std::to_string(result.body.size()) + " bytes";
}

}  // namespace

// In the order of protocol::Endpoint.
const std::array<std::string WebManager::*, protocol::endpoint_count> WebManager::kLinkFields{
    &WebManager::LoginLink,        &WebManager::MainLevelLink,      &WebManager::SubLevelLink,
    &WebManager::QuestionLink,     &WebManager::LevelCompleteLink,  &WebManager::CoinUpdateLink,
    &WebManager::DailyCheckInLink, &WebManager::CheckDailyRewardLink, &WebManager::DailyTimerLink,
    &WebManager::UpdateDailyTimerLink,
};

void WebManager::on_create() {
  const auto* settings = scene().services().get<platform::Settings>();
  if (!settings) scene().log().warning("Web : no settings; using the default endpoint paths");
  const platform::Settings none;
  const auto& from = settings ? *settings : none;
  APILink = from.get_string("APILink");
  for (const auto& info : protocol::endpoints()) {
    this->*kLinkFields[static_cast<std::size_t>(info.endpoint)] = from.get_string(info.setting, info.default_path);
  }
}

const std::string& WebManager::Link(protocol::Endpoint endpoint) const {
  return this->*kLinkFields[static_cast<std::size_t>(endpoint)];
}

Call WebManager::PostAPI(const std::string& link, const platform::FormFields& www) {
  platform::HttpRequest request = platform::form_post(link, www);
  request.headers.emplace_back("Content-Language", "en");
  return Start(std::move(request));
}

Call WebManager::GetAPI(const std::string& link) {
  platform::HttpRequest request{.method = "GET", .url = link, .headers = {{"Content-Language", "en"}}, .body = {}};
  return Start(std::move(request));
}

const std::string& WebManager::Response(const platform::HttpResult& web) {
  static const std::string nothing;
  return web.ok ? web.body : nothing;
}

Call WebManager::Start(platform::HttpRequest request) {
  engine::Scene* in = node().scene();
  if (in == nullptr) return Call{};  // a node taken out of its scene sends nothing
  engine::Log& log = in->log();
  log.debug("Web request : " + request.method + " " + request.url);
  auto client = in->services().shared<platform::HttpClient>();
  auto state = Call::in_flight(client);
  std::weak_ptr<Call::State> weak = state;
  if (!client) {
    // Nothing can be sent; the request still ends, as a failed transfer, after this frame.
    log.error("Web answer : " + request.url + " failed (no HTTP client)");
    in->defer([weak] {
      if (auto s = weak.lock()) Call::arrive(s, {});
    });
    return Call(std::move(state));
  }
  std::string url = request.url;
  const auto id = client->send(std::move(request), [weak, url = std::move(url), &log](const platform::HttpResult& result) {
    log.write(result.ok ? engine::LogLevel::debug : engine::LogLevel::warning, "Web answer : " + url + " " + outcome(result));
    if (auto s = weak.lock()) Call::arrive(s, Response(result));
  });
  Call::bind(*state, id);
  return Call(std::move(state));
}

}  // namespace bv
