/*
 * Carries the built-in service from a bound socket to a running module in three steps that share
 * an optional socket and a future. Binding stores the socket and returns the API address,
 * launching moves the socket into a background task, and taking moves the finished service out of
 * the future into the object that keeps it. Launching without a bound socket and taking without a
 * launch both do nothing.
 */
#include "app/desktop_platform.h"

#include <future>
#include <optional>

#include "app/local_service.h"
#include "platform/device/url_opener.h"
#include "platform/http/curl_http_client.h"
#include "platform/net/listening_socket.h"
#include "platform/net/reachability.h"
#include "platform/share/file_share_sheet.h"
#include "platform/toast/scene_toasts.h"

namespace bv::app {
namespace {

class DesktopPlatform final : public GamePlatform {
 public:
  // The service's address is known at once, from its socket: the scene is built against it
  // while the service is still to start. Requests wait in the socket's queue meanwhile.
  std::string bind_service(engine::Log& log) override {
    auto socket = platform::ListeningSocket::loopback();
    log.info("GameService : " + socket.base_url());
    std::string link = socket.base_url() + "api/";
    socket_ = std::move(socket);
    return link;
  }

  void launch_service(const nlohmann::json& settings, const std::filesystem::path& data, engine::Log& log,
                      std::function<void()> ready) override {
    if (!socket_) return;
    // The task works on its own copies of the settings and the path, but holds the log by
    // reference, so the log must outlive it. The lambda is mutable because the socket is moved out
    // of it again.
    start_ = std::async(std::launch::async, [settings, data, &log, ready = std::move(ready),
                                             socket = std::move(*socket_)]() mutable {
      auto service = LocalService::start(BV_LOCAL_SERVICE_MODULE, settings, data, std::move(socket),
                                         [&log](std::string_view line) { log.debug(line); });
      // Runs before the future becomes ready. If the start throws, this is skipped and the
      // exception waits in the future for take_service.
      ready();
      return service;
    });
    // A moved-from optional still counts as filled; emptying it makes a second launch return at
    // the check above.
    socket_.reset();
  }

  void take_service(bool wait) override {
    if (!start_.valid()) return;
    // A zero wait only polls. get() rethrows a failed start and leaves the future invalid, so
    // later calls return at the check above.
    if (wait || start_.wait_for(std::chrono::seconds(0)) == std::future_status::ready) service_ = start_.get();
  }

  std::shared_ptr<platform::HttpClient> http_client(const platform::HttpSettings& settings) override {
    return platform::make_curl_http_client(settings);
  }

  void put_services(engine::Scene& scene, const platform::Settings& settings, engine::Log& log) override {
    auto& services = scene.services();
    auto toasts = std::make_shared<platform::SceneToasts>(scene, "Toast/message");
    services.put<platform::Toasts>(toasts);
    services.put<platform::ShareSheet>(std::make_shared<platform::FileShareSheet>(toasts, log));
    services.put<platform::UrlOpener>(std::make_shared<platform::UrlOpener>(log));
    auto reachability = platform::make_reachability(settings.get_string("connectivity.force"));
    if (!reachability)
      throw platform::SettingsError("settings: connectivity.force must be \"\", \"online\" or \"offline\"");
    services.put<platform::Reachability>(std::shared_ptr<platform::Reachability>(std::move(*reachability)));
  }

 private:
  std::optional<platform::ListeningSocket> socket_;  // bound, until the service takes it
  std::future<std::unique_ptr<LocalService>> start_;
  std::unique_ptr<LocalService> service_;
};

}  // namespace

std::unique_ptr<GamePlatform> make_desktop_platform() { return std::make_unique<DesktopPlatform>(); }

}  // namespace bv::app
