/*
 * Gives the screens class-level picture operations and passes them to the one Download registered
 * in the scene's session. on_create() builds the picture cache and the bulk download and then
 * registers the instance; the operations that need it look it up on each call and log an error
 * when there is none. The hooks and counters live in the session, so they can be reached without a
 * Download, as can the text helpers, GetByteArray() and uniqueRandomNumbers().
 */
#include "catalogue/download.h"


#include "catalogue/ascii_text.h"
#include "catalogue/base64.h"
#include "catalogue/stored_picture.h"
#include "catalogue/unique_random_numbers.h"
#include "engine/node.h"
#include "engine/scene.h"
#include "platform/files/data_folders.h"
#include "service/pp_manager.h"
#include "session/session.h"

namespace bv {

namespace {

// Without a Download there is no log of the service's own: the scene's.
void report_without_instance(engine::Scene& scene, const std::string& line) { scene.log().error(line); }

const std::string kNoInstance = "no picture service (Download) in the scene";

}  // namespace

// Null when no Download is registered, so callers test it before use.
Download* Download::Instance(engine::Scene& scene) { return session(scene).registered.get<Download>(); }

engine::Hook<>& Download::DownloadSucess(engine::Scene& scene) { return session(scene).downloads.DownloadSucess; }
engine::Hook<>& Download::AlreadyDownloaded(engine::Scene& scene) { return session(scene).downloads.AlreadyDownloaded; }
engine::Hook<>& Download::StartDownload(engine::Scene& scene) { return session(scene).downloads.StartDownload; }
std::int32_t Download::downloadProgress(engine::Scene& scene) { return session(scene).downloads.downloadProgress.get(); }
std::int32_t Download::downloadCounter(engine::Scene& scene) { return session(scene).downloads.downloadCounter.get(); }
// Replaces the count rather than adding to it: the bulk download reads it, adds one and stores it
// back after each file.
void Download::KeepDownloadCounter(engine::Scene& scene, std::int32_t count) { session(scene).downloads.downloadCounter.set(count); }

void Download::on_create() {
  engine::Log& log = scene().log();
  if (const auto* folders = scene().services().get<platform::DataFolders>()) {
    data_folder_ = folders->data;
  } else {
    log.warning("Download : no data folder; pictures are neither stored nor fetched");
  }
  codec_ = platform::make_image_codec();
  // Both helpers are given data_folder_, and the cache the codec too, so those are set first. The
  // bulk download keeps references to this node and to `wrapper`, where the decoded manifest
  // appears.
  pictures_.emplace(scene(), data_folder_, codec_);
  bulk_.emplace(node(), data_folder_, wrapper);
  start_ = StartDownload(scene()).attach([this] { startDownload(); });
  log.debug(data_folder_.string());
  // Registered last: the class-level operations use pictures_, bulk_ and codec_ through Instance()
  // without checking that they are filled.
  registration_ = session(scene()).registered.claim(this);
}

void Download::startDownload() { session(scene()).downloads.downloadProgress.set(0); }

void Download::GetImage(engine::Scene& scene, engine::NodeRef img, std::string_view unique, std::string_view link) {
  // Class-level as the screens call it, but it needs the instance: its scene's HTTP client and
  // data folder, its log, and its node, which owns the transfer.
  Download* self = Instance(scene);
  if (!self) return report_without_instance(scene, "LeaderBoard User : " + kNoInstance);
  self->pictures_->request(self->node(), std::move(img), unique, std::string(link));
}

// The strings are taken by value because this is a coroutine: a view could dangle once it is
// suspended.
engine::Task<std::optional<engine::Bitmap>> Download::Picture(engine::Scene& scene, std::string unique, std::string link) {
  Download* self = Instance(scene);
  if (!self) {
    report_without_instance(scene, "LeaderBoard User : " + kNoInstance);
    co_return std::nullopt;
  }
  auto picture = self->pictures_->picture(std::move(unique), std::move(link));
  co_return co_await picture;
}

engine::Texture Download::GetImage(engine::Scene& scene, std::string_view imagePath, std::string_view imageName) {
  Download* self = Instance(scene);
  if (!self) {
    report_without_instance(scene, "GetImage : " + kNoInstance);
    return nullptr;
  }
  return catalogue::load_stored_picture(self->data_folder_, imagePath, imageName, *self->codec_, self->scene().log());
}

void Download::GetAllResources(engine::Scene& scene, std::string url) {
  Download* self = Instance(scene);
  if (!self) return report_without_instance(scene, "GetAllResources : " + kNoInstance);
  // Only starts a routine on the node and returns without waiting for the transfers; failures are
  // logged there, not reported to the caller.
  self->bulk_->start(std::move(url));
}

void Download::DownLoadImg(engine::Scene& scene, std::vector<std::string> _url, std::string _folderName,
                           std::vector<std::string> _fileName) {
  Download* self = Instance(scene);
  if (!self) return report_without_instance(scene, "DownLoadImg : " + kNoInstance);
  // Each call starts a routine of its own, so two lists given in two calls are fetched side by
  // side. They share downloadCounter with the manifest's lists: after 10 files, a list of 5 run
  // alone ends at 15 and starts the manifest's further folders, or logs an error when no manifest
  // has been decoded.
  self->bulk_->run(std::move(_url), std::move(_folderName), std::move(_fileName));
}

std::optional<std::vector<std::uint8_t>> Download::GetByteArray(engine::Scene& scene, std::string_view unique) {
  const auto text = PPManager::Get_API_DATA_ImageData(scene, unique);
  if (!text) return std::nullopt;
  return catalogue::base64_decode(*text);
}

std::string Download::Base64Encode(std::string_view plainText) { return catalogue::base64_encode(plainText); }

std::optional<std::string> Download::Base64Decode(std::string_view base64EncodedData) {
  const auto bytes = catalogue::base64_decode(base64EncodedData);
  if (!bytes) return std::nullopt;
  // The bytes are copied as they are, zeros included, with no check that they form UTF-8.
  return std::string(bytes->begin(), bytes->end());
}

std::vector<std::uint8_t> Download::StrToByteArray(std::string_view str) { return catalogue::ascii_bytes(str); }

std::string Download::ByteArrayToStr(std::span<const std::uint8_t> byteArray) { return catalogue::ascii_text(byteArray); }

std::vector<int> Download::uniqueRandomNumbers(engine::Scene& scene, int min, int max, int howMany) {
  return catalogue::unique_random_numbers(min, max, howMany, scene.random().generator());
}

}  // namespace bv
