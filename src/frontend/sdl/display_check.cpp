/*
 * Explains a missing display with a hint on what to do, judged from environment variables or from
 * the video driver SDL chose. A variable set to an empty string counts as unset, and nullopt means
 * there is nothing to report.
 */
#include "frontend/sdl/display_check.h"

namespace bv::frontend::sdl {

namespace {
const char* const kHint = "set DISPLAY to a running X server (for example DISPLAY=:0) or run with --headless";

bool set(const char* value) { return value != nullptr && *value != '\0'; }
}  // namespace

std::string display_hint() { return kHint; }

std::optional<std::string> missing_display(const std::function<const char*(const char*)>& env) {
  if (set(env("DISPLAY")) || set(env("WAYLAND_DISPLAY")) || set(env("SDL_VIDEODRIVER"))) return std::nullopt;
  return std::string("no display to open the window on: ") + kHint;
}

std::optional<std::string> unseen_video_driver(std::string_view driver, const char* asked_driver) {
  // These drivers show no window, which is fine when one was asked for by name.
  if (set(asked_driver) || (driver != "offscreen" && driver != "dummy")) return std::nullopt;
  return "the display could not be opened (SDL fell back to its " + std::string(driver) + " driver): " + kHint;
}

}  // namespace bv::frontend::sdl
