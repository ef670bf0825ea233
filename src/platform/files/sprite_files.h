#pragma once
// Sprites read from picture files below a folder: resource path "Button/play" is
// <root>/Button/play.png, or <root>/Button/play.jpg when there is no PNG.
#include <filesystem>

#include "engine/log.h"
#include "engine/sprites.h"

namespace bv::platform {

// A loader for engine::Sprites. A path that is missing, unreadable or not safe (see
// resource_path.h) logs one warning line and gives null. Needs no display. `log` must
// outlive the loader.
[[nodiscard]] engine::Sprites::Loader sprite_files(std::filesystem::path root, engine::Log& log);

// Whether a sprite file exists (and its path is safe), without reading it; a missing or
// refused one logs one warning line. The folder is listed once, when the probe is made: a
// scene asks for every sprite it names, and a file call each was a trip to the page's thread
// in a web page.
[[nodiscard]] engine::Sprites::Probe sprite_file_probe(const std::filesystem::path& root, engine::Log& log);

}  // namespace bv::platform
