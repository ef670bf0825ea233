/*
 * Supplies what a game running in a browser page needs from its platform. bind_service() creates
 * the embedded service and fixes its address, launch_service() later starts it with the settings,
 * and http_client() puts an in-process client in front of the browser's fetch. Whether a service
 * was bound is read from service_, so bind_service() has to come before the other two; without it,
 * requests go through fetch alone. put_services() then fills the scene's services.
 */
#include "app/web_platform.h"

#include "app/embedded_http_client.h"
#include "app/embedded_service.h"
#include "platform/files/asset_source.h"
#include "platform/http/fetch_http_client.h"
#include "platform/toast/scene_toasts.h"
#include "platform/web/page_reachability.h"
#include "platform/web/web_share_sheet.h"
#include "platform/web/window_open.h"

namespace bv::app {
namespace {

class WebPlatform final : public GamePlatform {
 public:
  explicit WebPlatform(std::string page_base) : page_base_(std::move(page_base)) {}

  std::string bind_service(engine::Log& log) override {
    service_ = std::make_shared<EmbeddedService>();
    api_link_ = page_base_ + "api/";
    log.info("GameService : embedded, answering " + api_link_);
    return api_link_;
  }

  // The pictures were checked against the pack when the page's folder was made.
  void launch_service(const nlohmann::json& settings, const std::filesystem::path& data, engine::Log& log,
                      std::function<void()> ready) override {
    // Does nothing when no service was bound or a launch was already tried; `ready` is then
    // dropped without being called. The flag is set before the settings are read, so a launch that
    // throws is not repeated either.
    if (!service_ || launched_) return;
    launched_ = true;
    server::ServiceSettings s;
    try {
      s = server::service_settings_from_json(settings);
    } catch (const std::invalid_argument& e) {
      throw std::runtime_error(std::string("settings: ") + e.what());
    }
    s.data_dir = data;
    // The lambda keeps a reference to `log`, which must therefore outlive the service's use of it.
    service_->start(std::move(s), page_base_, false, [&log](std::string_view line) { log.debug(line); }, std::move(ready));
  }

  void take_service(bool wait) override {
    if (service_) service_->take(wait);
  }

  std::shared_ptr<platform::HttpClient> http_client(const platform::HttpSettings& settings) override {
    std::shared_ptr<platform::HttpClient> fetch = platform::make_fetch_http_client(settings);
    if (!service_) return fetch;
    return std::make_shared<EmbeddedHttpClient>(api_link_, service_, std::move(fetch));
  }

  bool files_wait_for_main_thread() const override { return true; }

  void put_services(engine::Scene& scene, const platform::Settings& settings, engine::Log& log) override {
    auto& services = scene.services();
    auto toasts = std::make_shared<platform::SceneToasts>(scene, "Toast/message");
    services.put<platform::Toasts>(toasts);
    services.put<platform::ShareSheet>(std::make_shared<platform::WebShareSheet>(toasts, log));
    services.put<platform::UrlOpener>(std::make_shared<platform::UrlOpener>(log, platform::window_open_launcher()));
    const std::string forced = settings.get_string("connectivity.force");
    // The optional around the page's own reachability gives both branches one type; only a forced
    // value that is not recognised can leave it empty.
    auto reachability = forced.empty() ? std::optional(platform::make_page_reachability()) : platform::make_reachability(forced);
    if (!reachability)
      throw platform::SettingsError("settings: connectivity.force must be \"\", \"online\" or \"offline\"");
    services.put<platform::Reachability>(std::shared_ptr<platform::Reachability>(std::move(*reachability)));
    // The assets not in the page's data package (the word puzzles' pictures) are files beside
    // the page, at their place below the asset folder; the service worker keeps them.
    services.put<platform::AssetSource>(std::make_shared<platform::HttpAssetSource>(page_base_, services.shared<platform::HttpClient>()));
  }

 private:
  std::string page_base_;
  std::string api_link_;
  // Null until bind_service(); shared because the HTTP client holds it too.
  std::shared_ptr<EmbeddedService> service_;
  bool launched_ = false;
};

}  // namespace

std::unique_ptr<GamePlatform> make_web_platform(std::string page_base) {
  return std::make_unique<WebPlatform>(std::move(page_base));
}

}  // namespace bv::app
