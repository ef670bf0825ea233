/*
 * Turns a stored PNG into a shared texture in three steps, each able to end in null: find the
 * file, read it whole, decode it.
 */
#include "catalogue/stored_picture.h"

#include <memory>
#include <string>
#include <system_error>

#include "platform/files/file_bytes.h"

namespace bv::catalogue {

engine::Texture load_stored_picture(const std::filesystem::path& data_folder, std::string_view folder, std::string_view name,
                                    const platform::ImageCodec& codec, engine::Log& log) {
  const std::filesystem::path file = data_folder.string() + "/" + std::string(folder) + "/" + std::string(name) + ".png";
  std::error_code ec;
  // A picture that was not stored is a normal case and leaves no log line. Passing `ec` keeps a
  // failing lookup from throwing, and it then counts as absent too.
  if (!std::filesystem::exists(file, ec)) return nullptr;
  const auto bytes = platform::read_file_bytes(file);
  if (!bytes) {
    log.error("GetImage : cannot read " + file.string());
    return nullptr;
  }
  auto decoded = codec.decode(*bytes);
  if (!decoded) {
    log.error("GetImage : " + file.string() + " is not a picture (" + decoded.error + ")");
    return nullptr;
  }
  return std::make_shared<const engine::Bitmap>(std::move(*decoded.value));
}

}  // namespace bv::catalogue
