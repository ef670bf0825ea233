/*
 * Opens fonts on first use and keeps them by name and size; the cache owns them, so callers must
 * not close what they get.
 */
#include "frontend/sdl/font_cache.h"

#include "platform/files/resource_path.h"

namespace bv::frontend::sdl {

TTF_Font* FontCache::get(const std::string& name, int size) {
  if (size <= 0 || !ttf_.ok() || failed_.contains(name)) return nullptr;
  const auto key = std::make_pair(name, size);
  if (auto it = fonts_.find(key); it != fonts_.end()) return it->second.get();
  const auto file = platform::resource_file(root_, name, ".ttf");
  FontPtr font(file ? TTF_OpenFont(file->string().c_str(), size) : nullptr);
  if (!font) {
    // Failures are kept by name alone, so one bad size blocks the name at all sizes.
    failed_.insert(name);
    log_.warning("Font missing : " + name + (file ? " (" + std::string(TTF_GetError()) + ")" : std::string(" (refused)")));
    return nullptr;
  }
  return fonts_.emplace(key, std::move(font)).first->second.get();
}

}  // namespace bv::frontend::sdl
