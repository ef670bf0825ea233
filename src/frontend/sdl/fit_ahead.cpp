/*
 * Scales a scene's pictures before the window needs them and keeps the results until they are
 * collected. The walk follows the visible nodes from the root, works out the pixel size each
 * picture will have in the window, and puts scaled copies into the store. The store is locked on
 * both sides, so one thread can fill it while another takes from it.
 */
#include "frontend/sdl/fit_ahead.h"

#include <algorithm>
#include <cmath>

#include "frontend/sdl/image_layout.h"
#include "frontend/sdl/quad.h"

namespace bv::frontend::sdl {
namespace {

SurfacePtr scaled(const engine::Bitmap& bitmap, SDL_Point size, Uint32 format) {
  SurfacePtr out = scale_picture(bitmap, size);
  // Pictures with transparency stay RGBA, as the window's format may have no alpha. A failed
  // conversion below also falls back to the RGBA pixels.
  if (!out || !bitmap.opaque || format == SDL_PIXELFORMAT_RGBA32) return out;
  SurfacePtr converted(SDL_ConvertSurfaceFormat(out.get(), format, 0));
  return converted ? std::move(converted) : std::move(out);
}

struct Walk {
  TargetMap map;
  float scale;
  Uint32 format;
  FittedPictures& out;

  void node(const engine::Node& n, const engine::NodeSpace& space) {
    // A determinant near zero means the node is squashed to no area, so it and its children show
    // nothing.
    if (!n.visible() || std::fabs(space.to_view.determinant()) < 1e-12f) return;
    if (n.image && n.image->sprite && n.image->color.a > 0) {
      picture(n.image->sprite->bitmap(), space, n.image->preserve_aspect, n.image->fill, n.image->fill_amount);
    }
    for (const auto& c : n.children()) {
      if (c->visible()) node(*c, c->space_in(space));
    }
  }

  void picture(const engine::Texture& bitmap, const engine::NodeSpace& space, bool aspect, engine::FillMethod fill, float amount) {
    if (!bitmap) return;
    const engine::Vec2 native{static_cast<float>(bitmap->width), static_cast<float>(bitmap->height)};
    const Placement p = place_picture(space.size, native, aspect, fill, amount);
    if (p.local.w <= 0 || p.local.h <= 0) return;
    const SDL_Point size = shown_pixels(make_quad(space.to_view, map, p.local, p.uv, {}), p.uv, scale, scale);
    // Both sides must shrink: a 100 x 100 picture shown at 50 x 100 is left out.
    if (size.x <= 0 || size.y <= 0 || size.x >= bitmap->width || size.y >= bitmap->height) return;
    if (SurfacePtr pixels = scaled(*bitmap, size, format)) out.put(bitmap, size, std::move(pixels));
  }
};

}  // namespace

SurfacePtr scale_picture(const engine::Bitmap& bitmap, SDL_Point size) {
  if (size.x <= 0 || size.y <= 0 || bitmap.width <= 0 || bitmap.height <= 0) return nullptr;
  // The buffer must hold four bytes per pixel, or SDL would read past its end. The cast comes
  // first so that the product is not computed in int.
  if (bitmap.rgba.size() < static_cast<std::size_t>(bitmap.width) * bitmap.height * 4) return nullptr;
  // SDL only reads the pixels it is handed here.
  const SurfacePtr source(SDL_CreateRGBSurfaceWithFormatFrom(const_cast<std::uint8_t*>(bitmap.rgba.data()), bitmap.width,
                                                             bitmap.height, 32, bitmap.width * 4, SDL_PIXELFORMAT_RGBA32));
  SurfacePtr out(SDL_CreateRGBSurfaceWithFormat(0, size.x, size.y, 32, SDL_PIXELFORMAT_RGBA32));
  if (!source || !out || SDL_SoftStretchLinear(source.get(), nullptr, out.get(), nullptr) != 0) return nullptr;
  return out;
}

void FittedPictures::put(const engine::Texture& bitmap, SDL_Point size, SurfacePtr pixels) {
  const std::lock_guard lock(mutex_);
  items_.push_back({bitmap, size, std::move(pixels)});
}

SurfacePtr FittedPictures::take(const engine::Bitmap* bitmap, SDL_Point size) {
  const std::lock_guard lock(mutex_);
  const auto it = std::find_if(items_.begin(), items_.end(), [&](const Item& i) {
    // A weak pointer to a freed bitmap locks to null, so a new bitmap at the same address cannot
    // match old pixels.
    return i.bitmap.lock().get() == bitmap && same_size(i.size, size);
  });
  if (it == items_.end()) return nullptr;
  // The pixels are moved out before the entry is erased, since erasing destroys what it still
  // owns. If the same picture was put twice, the second copy stays for another take.
  SurfacePtr pixels = std::move(it->pixels);
  items_.erase(it);
  return pixels;
}

void fit_ahead(engine::Scene& scene, SDL_Point window, Uint32 format, FittedPictures& out) {
  const engine::Vec2 view = scene.view_size();
  if (window.x <= 0 || window.y <= 0 || view.x <= 0 || view.y <= 0) return;
  // As SDL scales a logical size into a window: the whole view fits, letterboxed.
  const float scale = std::min(static_cast<float>(window.x) / view.x, static_cast<float>(window.y) / view.y);
  engine::Node& root = scene.root();
  Walk{{view, view}, scale, format, out}.node(root, root.space());
}

}  // namespace bv::frontend::sdl
