#pragma once
// SDL textures made from engine bitmaps, kept while they are drawn and dropped when their
// bitmap is gone or has not been drawn for a while.
#include <SDL.h>

#include <cstdint>
#include <unordered_map>

#include "engine/bitmap.h"
#include "frontend/sdl/fit_ahead.h"
#include "frontend/sdl/sdl_handles.h"

namespace bv::frontend::sdl {

// Numbers every texture made, so that a new texture at a freed one's address is told apart.
struct TextureSerial {
  std::uint64_t next = 1;
  std::uint64_t take() { return next++; }
};

struct CachedTexture {
  SDL_Texture* texture = nullptr;
  std::uint64_t serial = 0;
  bool opaque = false;  // its bitmap has no transparent pixel
};

class TextureCache {
 public:
  TextureCache(SDL_Renderer& renderer, TextureSerial& serial, std::uint64_t keep_frames = 300)
      : renderer_(renderer), serial_(serial), keep_frames_(keep_frames) {}

  // The pixel format of the target (the window's), for pictures without transparency: SDL's
  // software renderer scales those straight into the target, where it would convert the
  // whole picture on every draw otherwise. Ignored unless it is 32-bit without alpha.
  void set_target_format(Uint32 format) { target_format_ = format; }
  // For SDL's software renderer, which scales a picture anew on every draw: a picture shown
  // smaller than it is gets a texture of the size it is shown at, made once, and is then drawn
  // unscaled. One whose shown size keeps changing (an animation) goes back to its full-size
  // texture after a few sizes.
  void set_fit_pictures(bool fit) { fit_pictures_ = fit; }
  // Pictures fitted ahead on another thread (fit_ahead.h), taken instead of fitting them here.
  void set_fitted_ahead(std::shared_ptr<FittedPictures> ahead) { ahead_ = std::move(ahead); }

  // The texture of `bitmap`, made on first use; null when it cannot be made. `shown` is its
  // size on the target in pixels when it is drawn whole and upright, {0, 0} otherwise.
  CachedTexture get(const engine::Texture& bitmap, SDL_Point shown = {0, 0});
  // Ends a frame: forgets textures whose bitmap is gone or that were not drawn for keep_frames.
  void end_frame();
  [[nodiscard]] std::size_t size() const { return entries_.size(); }

 private:
  struct Entry {
    std::weak_ptr<const engine::Bitmap> bitmap;  // weak: the cache never keeps a picture alive
    TexturePtr texture;                           // full size, made when first needed
    std::uint64_t serial = 0;
    std::uint64_t last_used = 0;
    TexturePtr fitted;  // at the size it is shown at
    SDL_Point fitted_size{0, 0};
    std::uint64_t fitted_serial = 0;
    int fits = 0;  // sizes fitted so far
  };
  bool fits(const engine::Bitmap& bitmap, SDL_Point shown, const Entry& e) const;
  SDL_Renderer& renderer_;
  TextureSerial& serial_;
  std::uint64_t keep_frames_;
  std::uint64_t frame_ = 0;
  Uint32 target_format_ = SDL_PIXELFORMAT_UNKNOWN;
  bool fit_pictures_ = false;
  std::shared_ptr<FittedPictures> ahead_;
  std::unordered_map<const engine::Bitmap*, Entry> entries_;
};

// A texture holding the bitmap's pixels, linear scaling; blending is chosen per draw. An opaque
// bitmap is converted to `target_format` when that is a 32-bit format without alpha.
TexturePtr make_texture(SDL_Renderer& renderer, const engine::Bitmap& bitmap,
                        Uint32 target_format = SDL_PIXELFORMAT_UNKNOWN);
// The bitmap scaled (linearly) to `size`, as make_texture makes it; null when that fails.
TexturePtr make_fitted_texture(SDL_Renderer& renderer, const engine::Bitmap& bitmap, SDL_Point size,
                               Uint32 target_format = SDL_PIXELFORMAT_UNKNOWN);

}  // namespace bv::frontend::sdl
