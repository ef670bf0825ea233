#pragma once
// The first screen's pictures, scaled to the size the window will show them at while the window
// is still opening. SDL's software renderer would otherwise scale them on the frame thread just
// before the first frame (see TextureCache::set_fit_pictures).
#include <SDL.h>

#include <memory>
#include <mutex>
#include <vector>

#include "engine/scene.h"
#include "frontend/sdl/sdl_handles.h"

namespace bv::frontend::sdl {

inline bool same_size(SDL_Point a, SDL_Point b) { return a.x == b.x && a.y == b.y; }

// The bitmap scaled linearly to `size`, as RGBA pixels; null when that fails. Thread-safe.
SurfacePtr scale_picture(const engine::Bitmap& bitmap, SDL_Point size);

// Scaled pictures handed from the loading thread to the window's texture cache.
class FittedPictures {
 public:
  // Pixels of `bitmap` at `size`: RGBA, or in the window's expected format when opaque.
  void put(const engine::Texture& bitmap, SDL_Point size, SurfacePtr pixels);
  // The pixels put for `bitmap` at `size`, once; null when there are none.
  SurfacePtr take(const engine::Bitmap* bitmap, SDL_Point size);

 private:
  struct Item {
    std::weak_ptr<const engine::Bitmap> bitmap;
    SDL_Point size;
    SurfacePtr pixels;
  };
  std::mutex mutex_;
  std::vector<Item> items_;
};

// Walks what `scene` shows as a window of `window` pixels will draw it (the view scaled to fit)
// and puts every picture that is shown whole, upright and smaller than it is into `out`.
// Decodes the pictures it needs. Call before the scene's first frame, on the thread that built
// the scene.
// Opaque pictures are converted to `format`, the pixel format the window is expected to have
// (a texture made of them is then a plain copy; any other window converts them).
void fit_ahead(engine::Scene& scene, SDL_Point window, Uint32 format, FittedPictures& out);

}  // namespace bv::frontend::sdl
