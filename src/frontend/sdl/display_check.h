#pragma once
// Whether a window can be opened at all. Without a display SDL falls back to a driver that
// draws nowhere, and the game would run for ever with no window and no message.
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace bv::frontend::sdl {

// The reason a window cannot be opened, from the environment alone (`env` reads a variable,
// nullptr when unset); none when DISPLAY, WAYLAND_DISPLAY or SDL_VIDEODRIVER is set.
[[nodiscard]] std::optional<std::string> missing_display(const std::function<const char*(const char*)>& env);

// What to do when no window opens: set DISPLAY, or run headless.
[[nodiscard]] std::string display_hint();

// The reason, once SDL's video has started, when it chose a driver that shows nothing although
// none was asked for (DISPLAY names no running X server).
[[nodiscard]] std::optional<std::string> unseen_video_driver(std::string_view driver, const char* asked_driver);

}  // namespace bv::frontend::sdl
