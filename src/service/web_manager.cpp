#include "service/web_manager.h"

#include <utility>

#include "engine/node.h"
#include "engine/scene.h"
#include "platform/settings/settings.h"

namespace bv {

namespace {

// Cancels the transfer when the waiting routine dies before its result arrived.
class InFlight {
 public:
  InFlight(platform::HttpClient& client, platform::HttpClient::RequestId id) : client_(client), id_(id) {}
  ~InFlight() {
    if (!finished_) client_.cancel(id_);
  }
  InFlight(const InFlight&) = delete;
  InFlight& operator=(const InFlight&) = delete;
  void finished() { finished_ = true; }

 private:
  platform::HttpClient& client_;
  platform::HttpClient::RequestId id_;
  bool finished_ = false;
};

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

void WebManager::PostAPI(const std::string& link, const platform::FormFields& www, Finished response) {
  platform::HttpRequest request = platform::form_post(link, www);
  request.headers.emplace_back("Content-Language", "en");
  Start(std::move(request), std::move(response));
}

void WebManager::GetAPI(const std::string& link, Finished response) {
  platform::HttpRequest request{.method = "GET", .url = link, .headers = {{"Content-Language", "en"}}, .body = {}};
  Start(std::move(request), std::move(response));
}

void WebManager::Start(platform::HttpRequest request, Finished response) {
  if (node().scene() == nullptr) return;  // a node taken out of its scene sends nothing
  if (!node().visible()) {
    // A hidden node runs no routines, so no answer could ever be delivered.
    scene().log().warning("Web request : " + request.method + " " + request.url + " dropped, the Web node is hidden");
    return;
  }
  scene().log().debug("Web request : " + request.method + " " + request.url);
  if (scene().services().get<platform::HttpClient>()) {
    node().start(Transfer(std::move(request), std::move(response)));
  } else {
    node().start(NoClient(std::move(request), std::move(response)));
  }
}

engine::Routine WebManager::Transfer(platform::HttpRequest request, Finished response) {
  auto& client = *scene().services().get<platform::HttpClient>();
  const std::string url = request.url;
  engine::Pending<platform::HttpResult> result;
  InFlight guard(client, client.send(std::move(request), [result](platform::HttpResult r) mutable { result.set(std::move(r)); }));
  const platform::HttpResult finished = co_await result;
  guard.finished();
  scene().log().write(finished.ok ? engine::LogLevel::debug : engine::LogLevel::warning,
                      "Web answer : " + url + " " + outcome(finished));
  if (response) response(finished);
}

// Without a client nothing can be sent; the request still ends, as a failed transfer.
engine::Routine WebManager::NoClient(platform::HttpRequest request, Finished response) {
  scene().log().error("Web answer : " + request.url + " failed (no HTTP client)");
  co_await engine::next_frame();
  if (response) response(platform::HttpResult{.ok = false, .status = 0, .body = {}, .error = "no HTTP client"});
}

}  // namespace bv
