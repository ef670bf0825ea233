#pragma once
// A real scene with a "Web" node, the real HTTP client polled before each frame, and a real
// HTTP server on loopback. Frames run on the virtual clock while the test waits for answers.
#include <chrono>
#include <functional>
#include <memory>
#include <string>

#include "engine/scene.h"
#include "http/loopback_server.h"
#include "platform/http/curl_http_client.h"
#include "platform/settings/settings.h"
#include "service/web.h"

namespace bv::test {

using namespace std::chrono_literals;

inline constexpr const char* kDeviceId = "0123456789abcdef0123456789abcdef";
inline constexpr const char* kTimeText = "12/18/2024 9:22:05 AM";

class WebScene {
 public:
  // `api_link` becomes APILink; the endpoint paths keep their defaults.
  explicit WebScene(const std::string& api_link, platform::HttpSettings http = {});
  ~WebScene();

  Web& web() { return *web_; }
  engine::Node& web_node() { return *web_node_; }
  engine::Scene& scene() { return scene_; }
  platform::HttpClient& client() { return *client_; }

  // Runs frames of 1/60 s until `done` holds; false when `limit` of wall time passed first.
  bool run_until(const std::function<bool()>& done, std::chrono::milliseconds limit = 5000ms);
  // Keeps running frames for `span` of wall time (to see that nothing more arrives).
  void run_for(std::chrono::milliseconds span);

 private:
  engine::Log log_;
  engine::Scene scene_;
  std::shared_ptr<platform::HttpClient> client_;
  engine::Connection poll_;
  std::shared_ptr<engine::Node> web_node_;
  Web* web_ = nullptr;
};

}  // namespace bv::test
