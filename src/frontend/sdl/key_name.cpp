/*
 * Maps a key press to a name in two steps: named keys first, then letters and digits, which share
 * one check against repeats.
 */
#include "frontend/sdl/key_name.h"

namespace bv::frontend::sdl {

std::optional<std::string> key_name(const SDL_KeyboardEvent& e) {
  const SDL_Keycode k = e.keysym.sym;
  const bool shift = (e.keysym.mod & KMOD_SHIFT) != 0;
  const bool ctrl = (e.keysym.mod & KMOD_CTRL) != 0;
  switch (k) {
    case SDLK_TAB: return shift ? "shift+tab" : "tab";
    case SDLK_UP: return "up";
    case SDLK_DOWN: return "down";
    case SDLK_LEFT: return "left";
    case SDLK_RIGHT: return "right";
    case SDLK_RETURN:
    // A held Enter must not press again and again, so repeats are dropped.
    case SDLK_KP_ENTER: return e.repeat ? std::nullopt : std::optional<std::string>("enter");
    case SDLK_SPACE: return e.repeat ? std::nullopt : std::optional<std::string>("space");
    case SDLK_BACKSPACE: return "backspace";
    default: break;
  }
  if (e.repeat) return std::nullopt;
  // Only letters take the ctrl prefix; digits with Ctrl held give nothing.
  if (k >= SDLK_a && k <= SDLK_z) return (ctrl ? "ctrl+" : "") + std::string(1, static_cast<char>(k));
  if (k >= SDLK_0 && k <= SDLK_9 && !ctrl) return std::string(1, static_cast<char>(k));
  if (k >= SDLK_KP_1 && k <= SDLK_KP_9 && !ctrl) return std::string(1, static_cast<char>('1' + (k - SDLK_KP_1)));
  // SDL numbers keypad 0 after keypad 9, so the range above misses it.
  if (k == SDLK_KP_0 && !ctrl) return "0";
  return std::nullopt;
}

}  // namespace bv::frontend::sdl
