/*
 * Passes the game's state from the constructor to one loading task and then to the front end, with
 * a future as the hand-over point. The constructor settles settings, paths and log before the task
 * starts; the task builds the scene, and loaded() joins it before giving the scene out. run() only
 * supplies callbacks, through which the front end asks for the scene and starts or awaits the
 * built-in service. Once the scene is built, its frame hooks deliver HTTP answers and take the
 * service.
 */
#include "app/game.h"

#include <algorithm>
#include <cstdlib>
#include <thread>

#include "app/game_controllers.h"
#include "engine/scene_loader.h"
#include "i18n/language.h"
#include "i18n/messages.h"
#include "platform/device/device_id.h"
#include "platform/device/time_text.h"
#include "platform/files/data_folders.h"
#include "platform/files/sprite_files.h"
#include "shell/text_size.h"

namespace bv::app {

namespace fs = std::filesystem;

Game::Game(const AppOptions& options, char** environment, std::unique_ptr<frontend::FrontEnd> front_end,
           std::unique_ptr<GamePlatform> platform)
    : options_(options), front_end_(std::move(front_end)), platform_(std::move(platform)) {
  // Settings come first because the log's size limit is read from them, and the paths next because
  // the log file lies in the data folder.
  load_settings(environment);
  paths_ = resolve_data_paths(options_.data_dir);
  log_.open_file((paths_.data / "brainvale.log").string(), log_file_limit());
  // std::min keeps the front end's own level where that is already below info, so the verbose
  // option cannot make stderr quieter.
  log_.set_stderr_level(options_.verbose ? std::min(engine::LogLevel::info, front_end_->stderr_level())
                                         : front_end_->stderr_level());
  log_.info("Brainvale : " BV_VERSION);
  log_.info("DataFolder : " + paths_.data.string());
  if (settings_.get_string("APILink").empty()) {
    // Must happen before the loading task starts: the task copies settings_ into the scene's
    // services, and the copy has to hold this address.
    settings_.set("APILink", platform_->bind_service(log_));
    service_bound_ = true;
  }
  if (platform_->files_wait_for_main_thread()) {
    log_.write_on(std::this_thread::get_id());
    open_files();
  }
  // Started last, since load() uses the members set above. Destroying the future waits for the
  // task.
  load_ = std::async(std::launch::async, [this] { load(); });
}

void Game::launch_service() {
  if (!service_bound_) return;
  // Cleared first, so a repeated call launches nothing.
  service_bound_ = false;
  platform_->launch_service(settings_.values(), paths_.data / "service", log_,
                            [this] { log_.info("Start : service ready at " + std::to_string(elapsed_ms()) + " ms"); });
}

// Takes the started service once it is ready (or at once with `wait`); rethrows what stopped it.
void Game::take_service(bool wait) { platform_->take_service(wait); }

// Runs on the loading thread. The order matters: build_scene() uses the preferences and file
// contents from open_files() and the HTTP client and audio from open_devices().
void Game::load() {
  front_end_->loading_started(log_);
  if (!platform_->files_wait_for_main_thread()) open_files();
  open_devices();
  build_scene();
  log_.info("Start : scene loaded at " + std::to_string(elapsed_ms()) + " ms");
}

engine::Scene& Game::loaded() {
  // get() waits and rethrows a loading failure. It also leaves the future invalid, so after a
  // successful load later calls go straight to the scene.
  if (load_.valid()) load_.get();
  return *scene_;
}

long Game::elapsed_ms() const {
  return static_cast<long>(std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - started_).count());
}

// Members go in reverse order: the scene (and the HTTP client it holds) before the service.
Game::~Game() = default;

void Game::load_settings(char** environment) {
  // Later sources win over earlier ones: the bundled file, the extra settings file, the
  // environment, and last the service option, which affects APILink alone.
  settings_ = platform::Settings::load(fs::path(BV_SOURCE_ROOT) / "config" / "settings.json");
  if (options_.settings_file) settings_.merge_file(*options_.settings_file);
  settings_.merge_environment(environment);
  if (options_.service) settings_.set("APILink", *options_.service);
}

// "log.max_bytes": the size at which the log file is rotated (one old file is kept).
std::size_t Game::log_file_limit() const {
  const std::int64_t limit = settings_.get_int("log.max_bytes", static_cast<std::int64_t>(engine::Log::kDefaultMaxFileBytes));
  // Checked while still signed, because -1 cast to size_t would become the largest possible size.
  if (limit <= 0) throw platform::SettingsError("settings: log.max_bytes must be above 0");
  return static_cast<std::size_t>(limit);
}

fs::path Game::assets() const {
  const std::string configured = settings_.get_string("assets_dir");
  return configured.empty() ? platform::default_assets_folder() : fs::path(configured);
}

// What the loading thread would otherwise ask of the file system one call at a time.
void Game::open_files() {
  prefs_ = std::make_shared<engine::Prefs>((paths_.data / "prefs.sqlite").string(), log_);
  auto device = platform::DeviceId::open(paths_.data);
  // A problem with the identifier is only logged; the start goes on with the device object as
  // returned.
  if (!device.problem().empty()) log_.warning("DeviceId : " + device.problem());
  device_ = std::make_shared<platform::DeviceId>(std::move(device));
  sprite_probe_ = platform::sprite_file_probe(assets() / "sprites", log_);
  scene_file_ = engine::read_scene_file((assets() / "scene" / "main.json").string());
  catalogue_files_ = i18n::read_catalogue_files(assets() / "translations");
}

void Game::open_devices() {
  platform::HttpSettings http;
  // The defaults of HttpSettings serve as fallbacks, so a missing setting leaves its field
  // unchanged.
  http.connect_timeout_s = settings_.get_double("http.connect_timeout_s", http.connect_timeout_s);
  http.stall_timeout_s = settings_.get_double("http.stall_timeout_s", http.stall_timeout_s);
  http.total_timeout_s = settings_.get_double("http.total_timeout_s", http.total_timeout_s);
  const std::int64_t max_body = settings_.get_int("http.max_body_bytes", static_cast<std::int64_t>(http.max_body_bytes));
  if (http.connect_timeout_s <= 0 || http.stall_timeout_s <= 0 || http.total_timeout_s <= 0 || max_body <= 0)
    throw platform::SettingsError(
        "settings: http.connect_timeout_s, http.stall_timeout_s, http.total_timeout_s and http.max_body_bytes must be above 0");
  http.max_body_bytes = static_cast<std::size_t>(max_body);
  http.on_result = front_end_->waker();
  http_ = platform_->http_client(http);
  audio_ = front_end_->make_audio(assets(), log_);
}

void Game::build_scene() {
  scene_ = std::make_unique<engine::Scene>(log_, platform::sprite_files(assets() / "sprites", log_));
  // The probe is moved out and the scene file and catalogues are emptied after use, so this method
  // can run only once per open_files().
  scene_->sprites().set_probe(std::move(sprite_probe_));
  // Seeded before the controllers are created, so a given seed also covers random numbers drawn
  // while the scene loads.
  scene_->random().seed(options_.seed ? *options_.seed : front_end_->default_seed());
  auto& services = scene_->services();
  services.put<platform::Settings>(std::make_shared<platform::Settings>(settings_));
  services.put<platform::HttpClient>(http_);
  services.put<engine::Prefs>(prefs_);
  services.put<engine::Audio>(audio_);
  services.put<platform::DataFolders>(std::make_shared<platform::DataFolders>(platform::DataFolders{paths_.data, paths_.cache, assets()}));
  services.put<platform::DeviceId>(device_);
  services.put<platform::TimeText>(std::make_shared<platform::LocalTimeText>());
  platform_->put_services(*scene_, settings_, log_);
  put_messages();
  // The size is a percentage: a picked value of 125 becomes a scale of 1.25, and 100 is the
  // fallback for the "text_size" setting.
  scene_->set_text_scale(static_cast<float>(pick_text_size(prefs_->get_int(TextSizeChoice::kChosenKey),
                                                           static_cast<int>(settings_.get_int("text_size", 100)))) / 100.0f);
  // Answers, and a service that failed to start, are handed out on the frame thread.
  frame_hooks_ += scene_->before_frame.attach([http = http_.get()] { http->poll(); });
  frame_hooks_ += scene_->before_frame.attach([this] { take_service(false); });
  scene_->frame_queue()->set_waker(front_end_->waker());

  // Services, translation and text scale are all set by now, so controllers can use them from
  // their creation on.
  engine::load_scene(*scene_, game_controllers(), audio_.get(), scene_file_);
  scene_file_ = {};
  front_end_->prepare(*scene_);
}

// The player's language: the settings pop-up's choice, the "language" setting, the system's.
void Game::put_messages() {
  auto messages = std::make_shared<i18n::Messages>(catalogue_files_, log_);
  catalogue_files_ = {};
  messages->set_language(i18n::pick_language(prefs_->get_string(i18n::Messages::kChosenKey), settings_.get_string("language"),
                                             std::getenv("LC_ALL"), std::getenv("LC_MESSAGES"), std::getenv("LANG")));
  log_.info("Start : language " + messages->language());
  // The lambda holds a bare pointer, taken before the move below. The scene's services own the
  // object, so it must stay registered while translate is in use.
  scene_->translate = [m = messages.get()](std::string_view english) { return m->tr(english); };
  scene_->services().put<i18n::Messages>(std::move(messages));
}

int Game::run() {
  // scene_ready only polls, and is also true when loading failed; the scene callback then rethrows
  // the failure. wait_for_service blocks, unlike the frame hook that takes the service.
  return front_end_->run({.assets = assets(),
                          .log = log_,
                          .started = started_,
                          .scene = [this]() -> engine::Scene& { return loaded(); },
                          .scene_ready = [this] { return !load_.valid() || load_.wait_for(std::chrono::seconds(0)) == std::future_status::ready; },
                          .start_service = [this] { launch_service(); },
                          .wait_for_service = [this] { take_service(true); }});
}

}  // namespace bv::app
