/*
 * Opens an SDL window and runs a scene in it until the window closes. run_window starts SDL's
 * video, opens the window and renderer, sets up the drawer, obtains the scene and hands over to
 * Loop, which takes events, runs a frame and then sleeps until something is due. A Waker cuts that
 * sleep short by pushing an event; WakerBinding gives it the event type for as long as the loop
 * exists. The result is 1 when the window cannot be opened and 0 once the loop ends.
 */
#include "frontend/sdl/window.h"

#include <cstdio>

#include "frontend/sdl/display_check.h"
#include "frontend/sdl/event_feed.h"
#include "frontend/sdl/frame_pacing.h"
#include "frontend/sdl/presenting_slot.h"
#include "frontend/sdl/scene_renderer.h"
#include "frontend/sdl/sdl_handles.h"
#include "frontend/sdl/x11_errors.h"

namespace bv::frontend::sdl {

std::optional<RendererChoice> parse_renderer_choice(std::string_view text) {
  if (text == "software") return RendererChoice::software;
  if (text == "accelerated") return RendererChoice::accelerated;
  return std::nullopt;
}

void Waker::wake() {
  std::lock_guard lock(mutex_);
  // Type 0 means no loop is bound, and the wake is dropped. The lock is held through the push, so
  // a binding being destroyed waits for it and no push follows.
  if (event_type_ == 0) return;
  SDL_Event e{};
  e.type = event_type_;
  SDL_PushEvent(&e);
}

std::function<void()> Waker::function(std::shared_ptr<Waker> waker) {
  return [waker = std::move(waker)] {
    if (waker) waker->wake();
  };
}

// Connects a waker to the running loop's event type for the loop's lifetime.
class WakerBinding {
 public:
  WakerBinding(Waker* waker, std::uint32_t type) : waker_(waker) { set(type); }
  ~WakerBinding() { set(0); }
  WakerBinding(const WakerBinding&) = delete;
  WakerBinding& operator=(const WakerBinding&) = delete;

 private:
  void set(std::uint32_t type) {
    // A null waker is allowed: the options need not carry one.
    if (!waker_) return;
    std::lock_guard lock(waker_->mutex_);
    waker_->event_type_ = type;
  }
  Waker* waker_;
};

namespace {

double seconds_since(Uint64 start) {
  return static_cast<double>(SDL_GetPerformanceCounter() - start) / static_cast<double>(SDL_GetPerformanceFrequency());
}

RendererPtr make_renderer(SDL_Window& window, const WindowOptions& o, engine::Log& log) {
  if (o.renderer == RendererChoice::accelerated) {
    const Uint32 flags = SDL_RENDERER_ACCELERATED | (o.vsync ? SDL_RENDERER_PRESENTVSYNC : 0);
    // Vsync is asked for only here; the software fallback below goes without it.
    if (RendererPtr r{SDL_CreateRenderer(&window, -1, flags)}) return r;
    log.warning("Accelerated renderer : " + std::string(SDL_GetError()) + ", using software");
  }
  return RendererPtr{SDL_CreateRenderer(&window, -1, SDL_RENDERER_SOFTWARE)};
}

class Loop {
 public:
  Loop(engine::Scene& scene, SDL_Renderer& renderer, engine::Log& log, Uint64 opened, FrameNotes& notes)
      : scene_(scene), feed_(scene, renderer), log_(log), opened_(opened), notes_(notes) {}

  // Hands one event to the scene; false when the window is to close.
  bool handle(const SDL_Event& e) { return feed_.handle(e, notes_.redraw); }

  // Runs frames until the window closes. After a frame in which something happened (an event,
  // a routine's wake, a new picture) the next one follows at the frame rate, so that changes
  // made in per-frame code settle at once; a still screen sleeps.
  void run() {
    Uint64 last = SDL_GetPerformanceCounter();
    double slept = 0;
    bool happened = true;
    SDL_Event e;
    for (;;) {
      while (SDL_PollEvent(&e)) {
        if (!handle(e)) return;
        happened = true;
      }
      const Uint64 start = SDL_GetPerformanceCounter();
      // Read before the frame, which may move the next wake on. Compared with the clock
      // afterwards, it tells whether a wake fell due: one at 2.0 counts when the clock then stands
      // at 2.016. A negative value means none.
      const double due = scene_.next_wake();
      scene_.frame(frame_step(static_cast<double>(start - last) / static_cast<double>(SDL_GetPerformanceFrequency()), slept));
      last = start;
      if (notes_.log_times && notes_.drew) {
        const double ms = seconds_since(start) * 1000;
        char text[48];
        std::snprintf(text, sizeof text, "Window frame : %.2f ms", ms);
        log_.info(text);
      }
      happened = happened || notes_.drew || (due >= 0 && due <= scene_.clock().now() + engine::kTimeEpsilon);
      // Counted from the start of run_window, so the time includes opening the window and
      // obtaining the scene.
      if (!shown_) {
        shown_ = true;
        log_.info("Window first frame : " + std::to_string(static_cast<int>(seconds_since(opened_) * 1000)) + " ms");
      }
      const int wait =
          wait_before_next_frame(happened || scene_.animating(), seconds_since(start), scene_.clock().now(), scene_.next_wake());
      // The wait asked for, in seconds; an event can end the real one sooner.
      slept = wait / 1000.0;
      happened = false;
      // SDL takes the event off the queue here, so it must be handled now or it is lost. With no
      // wait, the poll at the top of the loop picks events up.
      if (wait > 0 && SDL_WaitEventTimeout(&e, wait)) {
        if (!handle(e)) return;
        happened = true;
      }
    }
  }

 private:
  engine::Scene& scene_;
  EventFeed feed_;
  engine::Log& log_;
  Uint64 opened_;
  FrameNotes& notes_;
  bool shown_ = false;
};

}  // namespace

namespace {

// The window and its renderer, showing a view of `view` units scaled to fit.
struct Screen {
  // Declared before the renderer, so it is destroyed after it.
  WindowPtr window;
  RendererPtr renderer;
  bool software = false;  // SDL's software renderer, which scales pictures on every draw
};

std::optional<Screen> open_screen(const WindowOptions& options, engine::Log& log) {
  Screen s;
  s.window.reset(SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, options.width,
                                  options.height, SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI));
  if (s.window) s.renderer = make_renderer(*s.window, options, log);
  // One check covers both failures, since without a window the renderer stays null.
  if (!s.renderer) {
    log.error("Window : " + std::string(SDL_GetError()));
    return std::nullopt;
  }
  SDL_RendererInfo info{};
  SDL_GetRendererInfo(s.renderer.get(), &info);
  log.info("Window renderer : " + std::string(info.name ? info.name : "?"));
  // Asked of the renderer rather than the options, because an accelerated one may have fallen back
  // to software.
  s.software = (info.flags & SDL_RENDERER_SOFTWARE) != 0;
  return s;
}

}  // namespace

int run_window(engine::Scene& scene, const WindowOptions& options, engine::Log& log) {
  return run_window([&scene]() -> engine::Scene& { return scene; }, options, log);
}

int run_window(const std::function<engine::Scene&()>& loaded, const WindowOptions& options, engine::Log& log) {
  const Uint64 opened = SDL_GetPerformanceCounter();
  // Set before the window exists, as SDL reads it when it creates the window's framebuffer, which
  // the software renderer draws through.
  if (options.renderer == RendererChoice::software) SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  tolerate_x11_errors();
  // Declared first among the SDL objects, so video shuts down after the window, renderer and waker
  // binding are gone.
  const SubsystemHold video(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
  if (!video.ok()) {
    log.error("Window : " + std::string(SDL_GetError()) + ": " + display_hint());
    return 1;
  }
  const char* driver = SDL_GetCurrentVideoDriver();
  if (const auto unseen = unseen_video_driver(driver ? driver : "", SDL_GetHint(SDL_HINT_VIDEODRIVER))) {
    log.error("Window : " + *unseen);
    return 1;
  }
  const auto screen = open_screen(options, log);
  if (!screen) return 1;
  SDL_Renderer* renderer = screen->renderer.get();
  SceneRenderer drawer(*renderer, options.fonts, log);
  drawer.set_target_format(SDL_GetWindowPixelFormat(screen->window.get()));
  drawer.set_fit_pictures(screen->software);
  drawer.set_fitted_ahead(options.fitted_ahead);
  // Called only once the window is open; the failures above return without asking for a scene.
  engine::Scene& scene = loaded();
  const engine::Vec2 view = scene.view_size();
  SDL_RenderSetLogicalSize(renderer, static_cast<int>(view.x), static_cast<int>(view.y));
  // Shared by the slot and the loop, so it must outlive both.
  FrameNotes notes;
  notes.log_times = options.frame_times;
  const PresentingSlot slot(scene, *renderer, drawer, options.grab, notes, log, options.fonts);
  const Uint32 wake_type = SDL_RegisterEvents(1);
  // SDL answers -1 when no event types are left. The waker then stays at 0 and does nothing, and
  // the loop runs on events and its own timing.
  const WakerBinding binding(options.waker.get(), wake_type == static_cast<Uint32>(-1) ? 0 : wake_type);
  Loop loop(scene, *renderer, log, opened, notes);
  loop.run();
  return 0;
}

}  // namespace bv::frontend::sdl
