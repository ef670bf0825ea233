#include "catalogue/download.h"

#include <chrono>
#include <iostream>
#include <random>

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

// Without a Download there is no log of the service's own: the widget's scene's, else standard error.
void report_without_instance(const engine::NodeRef& img, const std::string& line) {
  const auto node = img.lock();
  if (node && node->scene()) return node->scene()->log().error(line);
  std::cerr << line << '\n';
}

const std::string kNoInstance = "no picture service (Download) in the scene";

}  // namespace

Download* Download::Instance() { return session().registered.get<Download>(); }

engine::Hook<>& Download::DownloadSucess() { return session().downloads.DownloadSucess; }
engine::Hook<>& Download::AlreadyDownloaded() { return session().downloads.AlreadyDownloaded; }
engine::Hook<>& Download::StartDownload() { return session().downloads.StartDownload; }
std::int32_t& Download::downloadProgress() { return session().downloads.downloadProgress; }

void Download::on_create() {
  engine::Log& log = scene().log();
  if (const auto* folders = scene().services().get<platform::DataFolders>()) {
    data_folder_ = folders->data;
  } else {
    log.warning("Download : no data folder; pictures are neither stored nor fetched");
  }
  codec_ = platform::make_image_codec();
  pictures_.emplace(scene(), data_folder_, *codec_);
  bulk_.emplace(node(), data_folder_, wrapper);
  start_ = StartDownload().attach([this] { startDownload(); });
  log.debug(data_folder_.string());
  registration_ = session().registered.claim(this);
}

void Download::startDownload() { downloadProgress() = 0; }

void Download::GetImage(engine::NodeRef img, std::string_view unique, std::string_view link) {
  // Class-level as the screens call it, but it needs the instance: its scene's HTTP client and
  // data folder, its log, and its node, which owns the transfer.
  Download* self = Instance();
  if (!self) return report_without_instance(img, "LeaderBoard User : " + kNoInstance);
  self->pictures_->request(self->node(), std::move(img), unique, std::string(link));
}

engine::Texture Download::GetImage(std::string_view imagePath, std::string_view imageName) {
  Download* self = Instance();
  if (!self) {
    report_without_instance({}, "GetImage : " + kNoInstance);
    return nullptr;
  }
  return catalogue::load_stored_picture(self->data_folder_, imagePath, imageName, *self->codec_, self->scene().log());
}

void Download::GetAllResources(std::string url) {
  Download* self = Instance();
  if (!self) return report_without_instance({}, "GetAllResources : " + kNoInstance);
  self->bulk_->start(std::move(url));
}

void Download::DownLoadImg(std::vector<std::string> _url, std::string _folderName, std::vector<std::string> _fileName) {
  Download* self = Instance();
  if (!self) return report_without_instance({}, "DownLoadImg : " + kNoInstance);
  self->bulk_->run(std::move(_url), std::move(_folderName), std::move(_fileName));
}

std::optional<std::vector<std::uint8_t>> Download::GetByteArray(std::string_view unique) {
  const auto text = PPManager::Get_API_DATA_ImageData(unique);
  if (!text) return std::nullopt;
  return catalogue::base64_decode(*text);
}

std::string Download::Base64Encode(std::string_view plainText) { return catalogue::base64_encode(plainText); }

std::optional<std::string> Download::Base64Decode(std::string_view base64EncodedData) {
  const auto bytes = catalogue::base64_decode(base64EncodedData);
  if (!bytes) return std::nullopt;
  return std::string(bytes->begin(), bytes->end());
}

std::vector<std::uint8_t> Download::StrToByteArray(std::string_view str) { return catalogue::ascii_bytes(str); }

std::string Download::ByteArrayToStr(std::span<const std::uint8_t> byteArray) { return catalogue::ascii_text(byteArray); }

std::vector<int> Download::uniqueRandomNumbers(int min, int max, int howMany) {
  if (Download* self = Instance()) return catalogue::unique_random_numbers(min, max, howMany, self->scene().random().generator());
  std::mt19937_64 clock_seeded(static_cast<std::uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count()));
  return catalogue::unique_random_numbers(min, max, howMany, clock_seeded);
}

}  // namespace bv
