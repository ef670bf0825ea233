#include "frontend/web/web_front_end.h"

#include <emscripten/emscripten.h>

#include <algorithm>
#include <cstdio>
#include <optional>
#include <random>

#include "frontend/sdl/event_feed.h"
#include "frontend/sdl/frame_pacing.h"
#include "frontend/sdl/presenting_slot.h"
#include "frontend/sdl/scene_renderer.h"
#include "frontend/sdl/sdl_handles.h"
#include "frontend/web/decode_ahead.h"
#include "frontend/web/page.h"
#include "frontend/web/page_probe.h"

namespace bv::frontend::web {
namespace {

// Threads besides the loading thread that decode the first frame's pictures: the page's pool
// of workers has room for them while the game starts.
constexpr int kFirstFrameDecoders = 2;

// Draws, off screen, each kind of thing a frame draws (a picture, a text, a plain rectangle), so
// that WebGL makes its shader programs while the scene loads instead of in the first frame.
void make_shaders(SDL_Renderer& renderer) {
  for (const Uint32 format : {SDL_PIXELFORMAT_RGBA32, SDL_PIXELFORMAT_ARGB8888}) {
    const sdl::TexturePtr texture(SDL_CreateTexture(&renderer, format, SDL_TEXTUREACCESS_STATIC, 1, 1));
    if (texture) SDL_RenderCopy(&renderer, texture.get(), nullptr, nullptr);
  }
  const SDL_Rect dot{0, 0, 1, 1};
  SDL_RenderFillRect(&renderer, &dot);
  SDL_RenderFlush(&renderer);
}

}  // namespace

// Everything the browser's frames work on; made by run() and kept for the page's lifetime.
struct WebFrontEnd::Running {
  WebFrontEnd& owner;
  GameStart game;
  sdl::SubsystemHold video{SDL_INIT_VIDEO | SDL_INIT_EVENTS};
  sdl::WindowPtr window;
  sdl::RendererPtr renderer;
  std::unique_ptr<sdl::SceneRenderer> drawer;
  engine::Scene* scene = nullptr;  // once loaded
  std::optional<sdl::EventFeed> feed;
  std::optional<sdl::PresentingSlot> slot;
  sdl::FrameNotes notes;
  CanvasSize canvas;
  double last_ms = 0;
  double opened_ms = 0;
  int frames = 0;
  bool stopped = false;

  Running(WebFrontEnd& o, const GameStart& g) : owner(o), game(g) {}

  bool open() {
    if (!video.ok()) return fail("SDL video: " + std::string(SDL_GetError()));
    canvas = wanted_canvas_size();
    window.reset(SDL_CreateWindow("Brainvale", 0, 0, std::max(canvas.width, 1), std::max(canvas.height, 1),
                                  SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI));
    if (window) renderer.reset(SDL_CreateRenderer(window.get(), -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC));
    if (window && !renderer) {
      game.log.warning("Web renderer : " + std::string(SDL_GetError()) + ", using software");
      renderer.reset(SDL_CreateRenderer(window.get(), -1, SDL_RENDERER_SOFTWARE));
    }
    if (!renderer) return fail("the canvas cannot be drawn on: " + std::string(SDL_GetError()));
    SDL_RendererInfo info{};
    SDL_GetRendererInfo(renderer.get(), &info);
    game.log.info("Web renderer : " + std::string(info.name ? info.name : "?"));
    drawer = std::make_unique<sdl::SceneRenderer>(*renderer, game.assets / "fonts", game.log);
    // Both only help SDL's software renderer; WebGL takes the pictures as they are.
    if ((info.flags & SDL_RENDERER_SOFTWARE) != 0) {
      drawer->set_target_format(SDL_GetWindowPixelFormat(window.get()));
      drawer->set_fit_pictures(true);
    }
    if ((info.flags & SDL_RENDERER_SOFTWARE) == 0) make_shaders(*renderer);
    notes.log_times = owner.frame_times_;
    opened_ms = emscripten_get_now();
    return true;
  }

  // The scene once the loading thread has it; false while it loads (or after it failed).
  bool take_scene() {
    if (scene) return true;
    if (!game.scene_ready()) return false;
    try {
      scene = &game.scene();
    } catch (const std::exception& e) {
      fail(e.what());
      return false;
    }
    const engine::Vec2 view = scene->view_size();
    SDL_RenderSetLogicalSize(renderer.get(), static_cast<int>(view.x), static_cast<int>(view.y));
    feed.emplace(*scene, *renderer);
    slot.emplace(*scene, *renderer, *drawer, owner.grab_, notes, game.log, game.assets / "fonts");
    set_probed(scene, renderer.get());
    last_ms = emscripten_get_now();
    return true;
  }

  // The canvas follows the screen: a turned phone or a resized window draws at its new size.
  void fit_canvas() {
    const CanvasSize wanted = wanted_canvas_size();
    if (wanted == canvas || wanted.width <= 0 || wanted.height <= 0) return;
    canvas = wanted;
    SDL_SetWindowSize(window.get(), canvas.width, canvas.height);
    notes.redraw = true;
  }

  void step() {
    game.log.flush();  // the lines the other threads wrote since the last frame
    if (stopped || !take_scene()) return;
    fit_canvas();
    SDL_Event e;
    while (SDL_PollEvent(&e)) feed->handle(e, notes.redraw);
    for (int n = take_back_presses(); n > 0; --n) scene->input().queue_back_key_release();
    const double start = emscripten_get_now();
    scene->frame(sdl::frame_step((start - last_ms) / 1000.0));
    last_ms = start;
    const double spent = emscripten_get_now() - start;
    if (notes.drew) note_frame_time(spent);
    if (notes.log_times && notes.drew) {
      char text[48];
      std::snprintf(text, sizeof text, "Web frame : %.2f ms", spent);
      game.log.info(text);
    }
    if (++frames == 1) {
      game.log.info("Web first frame : " + std::to_string(static_cast<int>(emscripten_get_now() - opened_ms)) + " ms");
      mark_first_frame();
    } else if (frames == 2) {
      // After the first frame is on screen: the sound device (resumed by the page at the first
      // touch, as browsers ask), the built-in service and the other screens' pictures.
      if (owner.mixer_) owner.mixer_->open_device();
      game.start_service();
      decode_rest_in_background(*scene);
    }
  }

  bool fail(const std::string& message) {
    game.log.error("brainvale: " + message);
    show_fatal(message);
    stopped = true;
    emscripten_cancel_main_loop();
    return false;
  }
};

WebFrontEnd::WebFrontEnd(bool frame_times) : frame_times_(frame_times) {}

WebFrontEnd::~WebFrontEnd() = default;

std::uint64_t WebFrontEnd::default_seed() const { return std::random_device{}(); }

std::shared_ptr<engine::Audio> WebFrontEnd::make_audio(const std::filesystem::path& assets, engine::Log& log) {
  mixer_ = sdl::make_mixer_audio(assets, log);
  return mixer_;
}

void WebFrontEnd::prepare(engine::Scene& scene) {
  scene.services().put<platform::ScreenCapture>(grab_);
  decode_shown_now(scene.root(), kFirstFrameDecoders);
}

int WebFrontEnd::run(const GameStart& game) {
  running_ = std::make_unique<Running>(*this, game);
  if (!running_->open()) return 1;
  emscripten_set_main_loop_arg(&WebFrontEnd::frame, this, 0, 0);
  return 0;
}

// One browser frame. What throws out of the game's frame stops it, with its reason shown.
void WebFrontEnd::frame(void* self) {
  Running& r = *static_cast<WebFrontEnd*>(self)->running_;
  try {
    r.step();
  } catch (const std::exception& e) {
    r.fail(e.what());
  }
}

}  // namespace bv::frontend::web
