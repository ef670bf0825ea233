/*
 * Draws a scene into a memory surface with SDL's software renderer and reads the pixels back as
 * RGBA. Both capture calls only work out a frame size, then go through draw(), which has State
 * make or reuse the surface and renderers for that size before it clears, draws and reads back. A
 * change of size costs the cached textures and fonts, so captures that alternate between sizes
 * start afresh each time. save_png() needs none of this and writes a finished bitmap to disk.
 */
#include "frontend/sdl/offscreen.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <fstream>

#include "frontend/sdl/scene_renderer.h"
#include "frontend/sdl/sdl_handles.h"
#include "platform/image/image_codec.h"

namespace bv::frontend::sdl {

// Members are destroyed in reverse order: the scene renderer with its textures, then the renderer,
// then the surface it draws into. ready_for() resets them in the same order, so keep it when
// adding members.
struct OffscreenRenderer::State {
  OffscreenOptions options;
  engine::Log& log;
  int width = 0, height = 0;
  SurfacePtr surface;
  RendererPtr renderer;
  std::unique_ptr<SceneRenderer> scene_renderer;

  State(OffscreenOptions o, engine::Log& l) : options(std::move(o)), log(l) {}

  bool ready_for(int w, int h) {
    // After a failure the renderer is null, so the next call tries again even at the same size.
    if (renderer && w == width && h == height) return true;
    scene_renderer.reset();
    renderer.reset();
    // Opaque pictures are made in the surface's own format, so that drawing them (scaled, for
    // the share's capture) is a plain copy rather than a conversion of every pixel.
    surface.reset(SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGB888));
    if (surface) renderer.reset(SDL_CreateSoftwareRenderer(surface.get()));
    if (!renderer) {
      log.error("Offscreen renderer : " + std::string(SDL_GetError()));
      surface.reset();
      return false;
    }
    width = w;
    height = h;
    scene_renderer = std::make_unique<SceneRenderer>(*renderer, options.fonts, log);
    scene_renderer->set_target_format(SDL_PIXELFORMAT_RGB888);
    return true;
  }
};

OffscreenRenderer::OffscreenRenderer(OffscreenOptions options, engine::Log& log)
    : state_(std::make_unique<State>(std::move(options), log)) {}

OffscreenRenderer::~OffscreenRenderer() = default;

std::optional<engine::Bitmap> OffscreenRenderer::capture(engine::Scene& scene) {
  const engine::Vec2 view = scene.view_size();
  const int w = state_->options.width > 0 ? state_->options.width : static_cast<int>(view.x);
  const int h = state_->options.height > 0 ? state_->options.height : static_cast<int>(view.y);
  return draw(scene, w, h);
}

std::optional<platform::RgbPicture> OffscreenRenderer::capture_square(engine::Scene& scene, int size) {
  const engine::Vec2 view = scene.view_size();
  if (size <= 0 || view.x <= 0 || view.y <= 0) return std::nullopt;
  // The larger ratio makes the frame cover the square: a 1080 x 1920 view at size 400 takes
  // max(0.370, 0.208) and gives a 400 x 711 frame. The std::max below keeps rounding from leaving
  // a side short of the square.
  const float scale = std::max(static_cast<float>(size) / view.x, static_cast<float>(size) / view.y);
  const auto frame = draw(scene, std::max(size, static_cast<int>(std::lround(view.x * scale))),
                          std::max(size, static_cast<int>(std::lround(view.y * scale))));
  if (!frame) return std::nullopt;
  return platform::lower_left_square(frame->rgba.data(), frame->width, frame->height, frame->width * 4, 4, size);
}

std::optional<engine::Bitmap> OffscreenRenderer::draw(engine::Scene& scene, int w, int h) {
  State& s = *state_;
  if (w <= 0 || h <= 0 || !s.ready_for(w, h)) return std::nullopt;
  const engine::Color bg = s.options.background;
  // A reused surface still holds the previous capture, and the scene renderer clears nothing
  // itself.
  SDL_SetRenderDrawColor(s.renderer.get(), bg.r, bg.g, bg.b, bg.a);
  SDL_RenderClear(s.renderer.get());
  s.scene_renderer->draw(scene, {static_cast<float>(w), static_cast<float>(h)});
  SDL_RenderPresent(s.renderer.get());
  // The cast comes first so that the whole product is computed in size_t, not int.
  engine::Bitmap out{w, h, std::vector<std::uint8_t>(static_cast<std::size_t>(w) * h * 4)};
  if (SDL_RenderReadPixels(s.renderer.get(), nullptr, SDL_PIXELFORMAT_RGBA32, out.rgba.data(), w * 4) != 0) {
    s.log.error("Offscreen read : " + std::string(SDL_GetError()));
    return std::nullopt;
  }
  return out;
}

bool save_png(const engine::Bitmap& bitmap, const std::filesystem::path& file, engine::Log& log) {
  const auto png = platform::make_image_codec()->encode_png(bitmap);
  if (!png) {
    log.error("Screenshot encode : " + png.error);
    return false;
  }
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(png.value->data()), static_cast<std::streamsize>(png.value->size()));
  // Closing flushes the stream, so the one check below catches a failed open, write or flush.
  out.close();
  if (!out) {
    log.error("Screenshot write : " + file.string());
    return false;
  }
  return true;
}

}  // namespace bv::frontend::sdl
