#include "frontend/sdl/frame_read.h"

#include <string>
#include <vector>

namespace bv::frontend::sdl {

// The read covers the whole output: SDL reads only the part inside the view's letterboxed
// viewport and leaves the rest of the buffer as it was (zero, black).
std::optional<platform::RgbPicture> read_lower_left(SDL_Renderer& renderer, int size, engine::Log& log) {
  int w = 0, h = 0;
  if (SDL_GetRendererOutputSize(&renderer, &w, &h) != 0 || w <= 0 || h <= 0) {
    log.error("Capture : " + std::string(SDL_GetError()));
    return std::nullopt;
  }
  const int pitch = w * 3;
  std::vector<std::uint8_t> frame(static_cast<std::size_t>(pitch) * h, 0);
  const SDL_Rect all{0, 0, w, h};
  if (SDL_RenderReadPixels(&renderer, &all, SDL_PIXELFORMAT_RGB24, frame.data(), pitch) != 0) {
    log.error("Capture : " + std::string(SDL_GetError()));
    return std::nullopt;
  }
  return platform::lower_left_square(frame.data(), w, h, pitch, 3, size);
}

}  // namespace bv::frontend::sdl
