/*
 * Turns sprite names into bitmaps, or into a plain yes or no. The loader looks on disk at each
 * call, then reads and decodes the first file that exists. The probe answers from a set of names
 * gathered when it was made, so it does not notice files added later. Both closures hold the log
 * by reference.
 */
#include "platform/files/sprite_files.h"

#include <memory>
#include <string>
#include <system_error>
#include <unordered_set>

#include "platform/files/file_bytes.h"
#include "platform/files/resource_path.h"
#include "platform/image/image_codec.h"

namespace bv::platform {
namespace {

// Pictures with transparency are PNG; large opaque ones (backgrounds) JPEG, which decodes in
// a third of the time.
constexpr const char* kExtensions[] = {".png", ".jpg"};

enum class Lookup { found, missing, refused };

Lookup find_sprite(const std::filesystem::path& root, std::string_view path, std::filesystem::path& file) {
  for (const char* extension : kExtensions) {
    const auto candidate = resource_file(root, path, extension);
    // Safety depends on the path and not on the extension, so a refusal needs no second try.
    if (!candidate) return Lookup::refused;
    std::error_code error;
    // With an error code this does not throw on a failed check: the candidate counts as absent and
    // the next extension is tried.
    if (std::filesystem::is_regular_file(*candidate, error)) {
      file = *candidate;
      return Lookup::found;
    }
  }
  return Lookup::missing;
}

// Logs why a sprite has no file; true when it has one.
bool found(Lookup lookup, std::string_view path, engine::Log& log) {
  if (lookup == Lookup::refused) log.warning("Sprite refused : " + std::string(path));
  if (lookup == Lookup::missing) log.warning("Sprite missing : " + std::string(path));
  return lookup == Lookup::found;
}

}  // namespace

engine::Sprites::Loader sprite_files(std::filesystem::path root, engine::Log& log) {
  std::shared_ptr<const platform::ImageCodec> codec = platform::make_image_codec();
  return [root = std::move(root), codec, &log](std::string_view path) -> engine::Texture {
    std::filesystem::path file;
    if (!found(find_sprite(root, path, file), path, log)) return nullptr;
    const auto bytes = read_file_bytes(file);
    // The file was found a moment ago but can still fail to be read, for example when it was
    // removed in between.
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

engine::Sprites::Probe sprite_file_probe(const std::filesystem::path& root, engine::Log& log) {
  auto files = std::make_shared<std::unordered_set<std::string>>();
  std::error_code error;
  // An error in opening or advancing ends the listing and keeps the names found so far; a root
  // that cannot be opened leaves the set empty.
  for (std::filesystem::recursive_directory_iterator it(root, error), end; !error && it != end; it.increment(error)) {
    // Keys are relative and use "/" on each platform, so <root>/Button/play.png is stored as
    // "Button/play.png" and equals path + extension below.
    if (it->is_regular_file(error)) files->insert(it->path().lexically_relative(root).generic_string());
  }
  return [files, &log](std::string_view path) {
    if (!is_safe_resource_path(path)) return found(Lookup::refused, path, log);
    for (const char* extension : kExtensions) {
      if (files->count(std::string(path) + extension) > 0) return true;
    }
    return found(Lookup::missing, path, log);
  };
}

}  // namespace bv::platform
