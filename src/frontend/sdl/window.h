#pragma once
// The desktop window: shows a scene scaled to fit (letterboxed), feeds it the mouse, touch
// and Escape, and runs its frames on the real clock, sleeping while the screen is still.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>

#include "engine/log.h"
#include "engine/scene.h"
#include "frontend/sdl/fit_ahead.h"
#include "platform/share/screen_capture.h"

namespace bv::frontend::sdl {

// Which SDL renderer draws the window. The software renderer starts faster and needs far less
// memory on machines without a graphics driver (virtual displays, CI); the accelerated one
// suits large windows on a real graphics card.
enum class RendererChoice { software, accelerated };

// "software" or "accelerated"; none for anything else.
[[nodiscard]] std::optional<RendererChoice> parse_renderer_choice(std::string_view text);

// Wakes the window's loop at once from any thread, e.g. when a background transfer finishes.
// Waking while no window runs does nothing.
class Waker {
 public:
  void wake();
  // wake() as a plain function that keeps this object alive.
  [[nodiscard]] static std::function<void()> function(std::shared_ptr<Waker> waker);

 private:
  friend class WakerBinding;
  std::mutex mutex_;
  std::uint32_t event_type_ = 0;  // 0 while no window loop listens
};

struct WindowOptions {
  std::string title = "Brainvale";
  int width = 450, height = 800;  // initial window size in pixels
  bool vsync = true;              // accelerated renderer only
  RendererChoice renderer = RendererChoice::software;
  std::filesystem::path fonts = std::filesystem::path(BV_SOURCE_ROOT) / "assets" / "fonts";
  std::shared_ptr<Waker> waker;   // optional
  std::shared_ptr<FittedPictures> fitted_ahead;  // optional: the first screen's pictures, fitted ahead
  bool frame_times = false;       // log "Window frame : N ms" for every frame drawn (for measuring)
  std::shared_ptr<platform::FrameGrab> grab;  // optional: a frame asked for is read before it is presented
};

// Runs the window until it is closed; returns 0 then, or 1 when no window could be opened
// (logged). The scene's `render` is set while the window runs and cleared when it returns.
int run_window(engine::Scene& scene, const WindowOptions& options, engine::Log& log);

// The same, for a scene that may still be loading: the window opens first, then `scene` is
// asked for it (waiting for the load, throwing if it failed). Exceptions close the window and
// pass on to the caller.
int run_window(const std::function<engine::Scene&()>& scene, const WindowOptions& options, engine::Log& log);

}  // namespace bv::frontend::sdl
