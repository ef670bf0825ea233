#pragma once
// Reads back what the window's renderer has just drawn, before it is presented.
#include <SDL.h>

#include <optional>

#include "engine/log.h"
#include "platform/share/screen_capture.h"

namespace bv::frontend::sdl {

// The square of `size` output pixels from the lower-left corner of the window, black outside
// it (and in the letterbox bars, which are black on screen too); none when SDL cannot read.
[[nodiscard]] std::optional<platform::RgbPicture> read_lower_left(SDL_Renderer& renderer, int size, engine::Log& log);

}  // namespace bv::frontend::sdl
