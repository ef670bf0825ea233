#pragma once
// Pictures stored earlier below the data folder, read back as textures.
#include <filesystem>
#include <string_view>

#include "engine/bitmap.h"
#include "engine/log.h"
#include "platform/image/image_codec.h"

namespace bv::catalogue {

// The picture <data folder>/<folder>/<name>.png. Null when there is no such file, and, after an
// error line, when it cannot be read or decoded. The bulk pre-download stores names as the
// manifest gives them, so this finds its files only when their names end in ".png" there.
[[nodiscard]] engine::Texture load_stored_picture(const std::filesystem::path& data_folder, std::string_view folder,
                                                  std::string_view name, const platform::ImageCodec& codec, engine::Log& log);

}  // namespace bv::catalogue
