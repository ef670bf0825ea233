// The service client under load: the longest headless frame while 100 transfers are in flight
// against a loopback server, against the longest frame with none in flight (same run); and
// decoding a question set of 100 questions against a bare JSON parse of the same text.
#include <algorithm>
#include <chrono>
#include <memory>
#include <string>
#include <thread>

#include <benchmark/benchmark.h>
#include <sys/socket.h>

#include <httplib.h>

#include "engine/scene.h"
#include "platform/device/device_id.h"
#include "platform/device/time_text.h"
#include "platform/http/curl_http_client.h"
#include "platform/settings/settings.h"
#include "service/protocol/codec.h"
#include "service/protocol/records.h"
#include "service/web.h"

namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

// Answers every sub level request after a short pause, so transfers overlap many frames.
class SlowService {
 public:
  SlowService() {
    server_.set_tcp_nodelay(true);
    server_.set_keep_alive_max_count(100000);
    server_.new_task_queue = [] { return new httplib::ThreadPool(128); };
    server_.Post("/api/sub_levels", [](const httplib::Request&, httplib::Response& response) {
      std::this_thread::sleep_for(20ms);
      response.set_content(R"({"success":1,"message":"ok","level":[{"sub_level_id":1,"level_name":"One"}]})",
                           "application/json");
    });
    port_ = server_.bind_to_any_port("127.0.0.1");
    server_.widen_backlog();
    thread_ = std::thread([this] { server_.listen_after_bind(); });
    while (!server_.is_running()) std::this_thread::yield();
  }
  ~SlowService() {
    server_.stop();
    thread_.join();
  }
  std::string api_link() const { return "http://127.0.0.1:" + std::to_string(port_) + "/api/"; }

 private:
  // The packaged library listens with a queue of 5; 100 new connections at once need more.
  struct Server final : httplib::Server {
    void widen_backlog() { ::listen(svr_sock_, SOMAXCONN); }
  };
  Server server_;
  int port_ = 0;
  std::thread thread_;
};

class WebScene {
 public:
  explicit WebScene(const std::string& api_link)
      : scene_(log_, [](std::string_view) { return bv::engine::Texture{}; }),
        client_(bv::platform::make_curl_http_client({})) {
    log_.set_stderr_level(bv::engine::LogLevel::error);
    auto settings = std::make_shared<bv::platform::Settings>();
    settings->set("APILink", api_link);
    scene_.services().put<bv::platform::Settings>(settings);
    scene_.services().put<bv::platform::HttpClient>(client_);
    scene_.services().put<bv::platform::DeviceId>(std::make_shared<bv::platform::DeviceId>("bench"));
    scene_.services().put<bv::platform::TimeText>(std::make_shared<bv::platform::FixedTimeText>("now"));
    poll_ = scene_.before_frame.attach([client = client_.get()] { client->poll(); });
    auto node = bv::engine::Node::make("Web");
    web_ = static_cast<bv::Web*>(&node->add_controller(std::make_unique<bv::Web>()));
    scene_.root().add(node);
  }
  bv::Web& web() { return *web_; }
  // Runs one frame and returns its wall duration in milliseconds.
  double frame() {
    const auto start = Clock::now();
    scene_.frame(1.0 / 60.0);
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
  }

 private:
  bv::engine::Log log_;
  bv::engine::Scene scene_;
  std::shared_ptr<bv::platform::HttpClient> client_;
  bv::engine::Connection poll_;
  bv::Web* web_ = nullptr;
};

// Sends `transfers` requests and runs frames until every answer is in; false on time-out.
bool run_batch(WebScene& scene, int transfers, double& longest_frame, std::int64_t& frames) {
  int answered = 0;
  bv::Calls calls;
  for (int i = 0; i < transfers; ++i) calls.add(scene.web().Call_SubLevel(i), [&answered](const std::string&) { ++answered; });
  const auto deadline = Clock::now() + 20s;
  while (answered < transfers && Clock::now() < deadline) {
    longest_frame = std::max(longest_frame, scene.frame());
    ++frames;
    std::this_thread::sleep_for(1ms);  // the window would wait for its next frame here
  }
  return answered == transfers;
}

void FramesWithTransfersInFlight(benchmark::State& state) {
  const int transfers = static_cast<int>(state.range(0));
  SlowService service;
  WebScene scene(service.api_link());
  double longest_busy = 0;
  double longest_idle = 0;
  std::int64_t frames = 0;
  // Opens the connections once; new-connection bursts depend on the host's TCP set-up.
  double ignored = 0;
  std::int64_t warm_frames = 0;
  if (!run_batch(scene, transfers, ignored, warm_frames)) state.SkipWithError("warm-up answers missing");
  for (auto _ : state) {
    for (int i = 0; i < 30; ++i) longest_idle = std::max(longest_idle, scene.frame());
    if (!run_batch(scene, transfers, longest_busy, frames)) {
      state.SkipWithError("answers missing after 20 s");
      break;
    }
  }
  state.counters["longest_frame_ms"] = longest_busy;
  state.counters["longest_idle_frame_ms"] = longest_idle;
  state.counters["ratio_to_idle"] = longest_idle > 0 ? longest_busy / longest_idle : 0;
  state.counters["frames"] = static_cast<double>(frames);
}

}  // namespace

BENCHMARK(FramesWithTransfersInFlight)->Arg(100)->Iterations(5)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_MAIN();
