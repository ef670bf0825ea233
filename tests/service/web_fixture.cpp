/*
 * Builds the scene the web tests run in: it registers settings, HTTP client, fixed device id and
 * fixed time text as services, then adds the Web node. Each frame polls the client first, and
 * run_until repeats frames with a 1 ms sleep until its condition or its limit ends the loop.
 */
#include "web_fixture.h"

#include <thread>

#include "platform/device/device_id.h"
#include "platform/device/time_text.h"
#include "session/session.h"

namespace bv::test {

WebScene::WebScene(const std::string& api_link, platform::HttpSettings http)
    : scene_(log_, [](std::string_view) { return engine::Texture{}; }),
      client_(platform::make_curl_http_client(http)) {
  log_.set_stderr_level(engine::LogLevel::error);
  auto settings = std::make_shared<platform::Settings>();
  settings->set("APILink", api_link);
  scene_.services().put<platform::Settings>(settings);
  scene_.services().put<platform::HttpClient>(client_);
  scene_.services().put<platform::DeviceId>(std::make_shared<platform::DeviceId>(kDeviceId));
  scene_.services().put<platform::TimeText>(std::make_shared<platform::FixedTimeText>(kTimeText));
  // Captures a raw pointer, so the client must outlive this connection; poll_ is declared after
  // client_ and is destroyed before it.
  poll_ = scene_.before_frame.attach([client = client_.get()] { client->poll(); });
  web_node_ = engine::Node::make("Web");
  web_ = static_cast<Web*>(&web_node_->add_controller(std::make_unique<Web>()));
  scene_.root().add(web_node_);
}

WebScene::~WebScene() = default;

bool WebScene::run_until(const std::function<bool()>& done, std::chrono::milliseconds limit) {
  const auto deadline = std::chrono::steady_clock::now() + limit;
  while (!done()) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    scene_.frame(1.0 / 60.0);
    std::this_thread::sleep_for(1ms);
  }
  return true;
}

void WebScene::run_for(std::chrono::milliseconds span) {
  // The condition never holds, so the whole span is used.
  run_until([] { return false; }, span);
}

}  // namespace bv::test
