#include "catalogue/bulk_download.h"

#include "catalogue/download.h"
#include "catalogue/file_fetch.h"
#include "engine/node.h"
#include "engine/scene.h"
#include "service/answer_log.h"
#include "service/decode_limits.h"
#include "service/call.h"
#include "service/protocol/codec.h"
#include "session/session.h"
#include "shell/internet_check.h"

namespace bv::catalogue {

namespace {

constexpr int kSecondPhaseCount = 15;
constexpr int kDoneCount = 600;
// The connectivity flag is refreshed about once a second; a timed poll asks for no frames.
constexpr double kConnectivityPoll = 0.05;
constexpr double kDoneDelay = 1.0;

}  // namespace

BulkDownload::BulkDownload(engine::Node& owner, std::filesystem::path data_folder, std::optional<Manifest>& manifest)
    : owner_(owner), data_folder_(std::move(data_folder)), manifest_(manifest) {}

void BulkDownload::start(std::string url) { owner_.start(fetch_manifest(std::move(url))); }

void BulkDownload::run(std::vector<std::string> urls, std::string folder, std::vector<std::string> names) {
  owner_.start(handle_list(std::move(urls), std::move(folder), std::move(names)));
}

engine::Routine BulkDownload::fetch_manifest(std::string url) {
  engine::Log& log = owner_.scene()->log();
  while (!InternetCheck::isInternet(*owner_.scene())) co_await engine::seconds(kConnectivityPoll);
  platform::HttpRequest get;
  get.method = "GET";
  get.url = url;
  Call call = send_request(*owner_.scene(), std::move(get));
  const std::string text = co_await call;
  log_answer(log, "", text, engine::LogLevel::debug);
  std::optional<Manifest> decoded;
  try {
    decoded = protocol::decode<Manifest>(text, decode_limits(owner_.scene()->services().get<platform::Settings>()));
  } catch (const protocol::DecodeError& e) {
    log.error("GetAllResources : " + url + " : " + e.what());
    co_return;
  }
  if (!decoded) {
    const std::string& why = call.result().error;
    log.error("GetAllResources : " + url + " : no manifest (" + (why.empty() ? std::string("empty answer") : why) + ")");
    co_return;
  }
  manifest_ = std::move(decoded);
  // A manifest without its first list has nothing to fetch first.
  const protocol::MainCategoryEntity first = manifest_->mainCategory.value_or(protocol::MainCategoryEntity{});
  run(first.path, first.folderName, first.imageName);
}

engine::Routine BulkDownload::handle_list(std::vector<std::string> urls, std::string folder, std::vector<std::string> names) {
  engine::Scene& scene = *owner_.scene();
  for (std::size_t i = 0; i < urls.size(); ++i) {
    while (!InternetCheck::isInternet(*owner_.scene())) co_await engine::seconds(kConnectivityPoll);
    // A list of names shorter than its list of addresses leaves the rest nameless, and refused.
    const std::string name = i < names.size() ? names[i] : std::string();
    // Failures are logged by the fetch and counted like files stored.
    (void)co_await fetch_file(scene, data_folder_, urls[i], folder, name);
    Download::KeepDownloadCounter(scene, Download::downloadCounter(scene) + 1);
    scene.log().debug("downloadCounter : " + std::to_string(Download::downloadCounter(scene)));
  }
  // A list of no files cannot have brought the count to 15: without this, the manifest's empty
  // lists (an empty "background") would start the second phase again from within itself.
  const std::int32_t counter = Download::downloadCounter(scene);
  if (counter == kSecondPhaseCount && !urls.empty()) start_second_phase();
  if (counter >= kDoneCount) {
    co_await engine::seconds(kDoneDelay);
    const auto& done = session(*owner_.scene()).downloads.DownloadSucess;
    if (!done.empty()) done.invoke();
  }
}

void BulkDownload::start_second_phase() {
  if (!manifest_) {
    owner_.scene()->log().error("DownLoadImg : no manifest, so no further folders to fetch");
    return;
  }
  const Manifest manifest = *manifest_;  // a later GetAllResources may replace it meanwhile
  for (const auto* lists : {&manifest.subCategory, &manifest.openCard, &manifest.cardObject}) {
    for (const protocol::DataEntity& entry : *lists) run(entry.url, entry.folderName, entry.imageName);
  }
  if (manifest.background) run(manifest.background->path, manifest.background->folderName, manifest.background->imageName);
}

}  // namespace bv::catalogue
