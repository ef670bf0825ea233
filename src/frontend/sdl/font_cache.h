#pragma once
// Fonts from <root>/<name>.ttf, opened once per name and size.
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <utility>

#include "engine/log.h"
#include "frontend/sdl/sdl_handles.h"

namespace bv::frontend::sdl {

class FontCache {
 public:
  FontCache(std::filesystem::path root, engine::Log& log) : root_(std::move(root)), log_(log) {}

  // The font at a point size, or null when it cannot be opened (logged once per name).
  TTF_Font* get(const std::string& name, int size);

 private:
  std::filesystem::path root_;
  engine::Log& log_;
  TtfHold ttf_;
  std::map<std::pair<std::string, int>, FontPtr> fonts_;
  std::set<std::string> failed_;
};

}  // namespace bv::frontend::sdl
