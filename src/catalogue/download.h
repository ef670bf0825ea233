#pragma once
// The picture service, a controller on the scene's always-shown "Managers" node. Its
// operations are class-level, as the screens call them (Download::GetImage(scene, tile, "Main" +
// name, address)), but each needs the instance: the HTTP client and data folder of its scene, its
// log, and its node, which owns the transfers and their routines. The first Download created
// registers itself in the scene's session; without one, an operation logs an error line and
// does nothing.
//
//   GetImage(scene, img, unique, link)     the cached picture request (catalogue/picture_cache.h)
//   GetImage(scene, imagePath, imageName)  a picture stored earlier, as a texture
//   GetAllResources(scene, url), DownLoadImg(scene, ...)   the bulk pre-download (bulk_download.h)
//   GetByteArray(unique)            a picture kept as Base64 text in the preference store
//   Base64Encode/Decode, StrToByteArray, ByteArrayToStr, uniqueRandomNumbers: helpers
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "catalogue/bulk_download.h"
#include "catalogue/picture_cache.h"
#include "engine/connection.h"
#include "engine/controller.h"
#include "engine/fields.h"
#include "engine/hook.h"
#include "platform/image/image_codec.h"

namespace bv {

class Download : public engine::Controller {
 public:
  using Manifest = catalogue::Manifest;

  // The first Download created; later ones do not replace it.
  static Download* Instance(engine::Scene& scene);

  // The session's hooks and counter under the service's own names.
  static engine::Hook<>& DownloadSucess(engine::Scene& scene);     // raised when the bulk pre-download has handled 600 files
  static engine::Hook<>& AlreadyDownloaded(engine::Scene& scene);  // never raised
  static engine::Hook<>& StartDownload(engine::Scene& scene);      // each Download attaches startDownload; nothing raises it
  static std::int32_t downloadProgress(engine::Scene& scene);      // percent; no transfer reports progress, so it stays 0
  // Files handled by the bulk pre-download since start, and its one writer.
  static std::int32_t downloadCounter(engine::Scene& scene);
  static void KeepDownloadCounter(engine::Scene& scene, std::int32_t count);

  Download() = default;

  void on_create() override;

  // Shows the picture of identifier `unique` on `img` (a node with a raw-image widget, held
  // weakly), from its file at once when it is stored, else from `link` when the transfer ends.
  // Without a widget the picture is fetched ahead and stored only.
  static void GetImage(engine::Scene& scene, engine::NodeRef img, std::string_view unique, std::string_view link);
  // The same as a task of the awaiting routine, which owns the transfer and the picture: none
  // when it cannot be had (logged), or without a Download.
  [[nodiscard]] static engine::Task<std::optional<engine::Bitmap>> Picture(engine::Scene& scene, std::string unique,
                                                                           std::string link);
  // The picture <data folder>/<imagePath>/<imageName>.png; null when there is none.
  [[nodiscard]] static engine::Texture GetImage(engine::Scene& scene, std::string_view imagePath, std::string_view imageName);

  // Waits for connectivity, fetches the manifest at `url` into `wrapper` and runs its first list.
  static void GetAllResources(engine::Scene& scene, std::string url);
  // Fetches _url[i] into <data folder>/<_folderName>/<_fileName[i]>, one after another.
  static void DownLoadImg(engine::Scene& scene, std::vector<std::string> _url, std::string _folderName,
                          std::vector<std::string> _fileName);

  // The bytes kept under "ImageData" + `unique` in the preference store (as Base64 text); none
  // when nothing is kept there or the text is not Base64. Nothing in the game stores any.
  [[nodiscard]] static std::optional<std::vector<std::uint8_t>> GetByteArray(engine::Scene& scene, std::string_view unique);

  // Base64 of the text's UTF-8 bytes, and back (none when the text is not Base64).
  [[nodiscard]] static std::string Base64Encode(std::string_view plainText);
  [[nodiscard]] static std::optional<std::string> Base64Decode(std::string_view base64EncodedData);
  // 7-bit ASCII both ways, "?" for anything outside it.
  [[nodiscard]] static std::vector<std::uint8_t> StrToByteArray(std::string_view str);
  [[nodiscard]] static std::string ByteArrayToStr(std::span<const std::uint8_t> byteArray);
  // `howMany` distinct numbers in [min, max) (catalogue/unique_random_numbers.h), drawn from the
  // scene's random numbers.
  [[nodiscard]] static std::vector<int> uniqueRandomNumbers(engine::Scene& scene, int min, int max, int howMany);

  // The resource manifest, once GetAllResources has decoded one.
  std::optional<Manifest> wrapper;

 private:
  void startDownload();

  std::filesystem::path data_folder_;
  std::shared_ptr<const platform::ImageCodec> codec_;
  std::optional<catalogue::PictureCache> pictures_;
  std::optional<catalogue::BulkDownload> bulk_;
  engine::Connection start_;
  engine::Connection registration_;
};

}  // namespace bv
