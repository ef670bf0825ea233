/*
 * Turns sprite paths into bitmaps decoded from .png files under a root folder, or only checks that
 * the file is there without reading it. Both functions return a closure that owns its root but
 * refers to the log, so the log must outlive it. Each failure is logged as a warning and answered
 * with null or false.
 */
#include "frontend/sdl/sprite_files.h"

#include <memory>
#include <string>

#include "frontend/sdl/file_bytes.h"
#include "frontend/sdl/resource_path.h"
#include "platform/image/image_codec.h"

namespace bv::frontend::sdl {

engine::Sprites::Loader sprite_files(std::filesystem::path root, engine::Log& log) {
  // Held by shared pointer, so copies of the loader use one codec and keep it alive.
  std::shared_ptr<const platform::ImageCodec> codec = platform::make_image_codec();
  return [root = std::move(root), codec, &log](std::string_view path) -> engine::Texture {
    const auto file = resource_file(root, path, ".png");
    if (!file) {
      log.warning("Sprite refused : " + std::string(path));
      return nullptr;
    }
    const auto bytes = read_file_bytes(*file);
    if (!bytes) {
      log.warning("Sprite missing : " + std::string(path));
      return nullptr;
    }
    auto decoded = codec->decode(*bytes);
    if (!decoded) {
      log.warning("Sprite unreadable : " + std::string(path) + " (" + decoded.error + ")");
      return nullptr;
    }
    return std::make_shared<const engine::Bitmap>(std::move(*decoded.value));
  };
}

engine::Sprites::Probe sprite_file_probe(std::filesystem::path root, engine::Log& log) {
  return [root = std::move(root), &log](std::string_view path) {
    const auto file = resource_file(root, path, ".png");
    if (!file) {
      log.warning("Sprite refused : " + std::string(path));
      return false;
    }
    // With an error code passed, a file system error counts as missing instead of throwing.
    std::error_code error;
    if (!std::filesystem::is_regular_file(*file, error)) {
      log.warning("Sprite missing : " + std::string(path));
      return false;
    }
    return true;
  };
}

}  // namespace bv::frontend::sdl
