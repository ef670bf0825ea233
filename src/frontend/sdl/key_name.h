#pragma once
// SDL's key presses as the scene's key names (engine/key_names.h).
#include <SDL.h>

#include <optional>
#include <string>

namespace bv::frontend::sdl {

// The name of a pressed key, or nothing for keys the game does not use. A held letter or digit
// repeats nothing; held arrows, Tab and Backspace repeat as the system repeats them.
[[nodiscard]] std::optional<std::string> key_name(const SDL_KeyboardEvent& e);

}  // namespace bv::frontend::sdl
