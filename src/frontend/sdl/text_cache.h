#pragma once
// Text labels rendered into textures, one per string, font, size, alignment and box, kept
// while drawn. Glyphs are rendered white and tinted when drawn, so a colour change is free.
#include <SDL.h>

#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <tuple>

#include "engine/log.h"
#include "engine/widgets.h"
#include "frontend/sdl/font_cache.h"
#include "frontend/sdl/sdl_handles.h"
#include "frontend/sdl/texture_cache.h"

namespace bv::frontend::sdl {

struct RenderedText {
  TexturePtr texture;  // null for an empty string or a missing font
  int width = 0;       // in pixels of the target
  int height = 0;
  int size = 0;  // the point size used after shrinking to fit, in pixels of the target
  std::uint64_t serial = 0;
  // The outline behind the glyphs (labels with an outline only), `outline_pixels` wider on each side.
  TexturePtr outline;
  int outline_pixels = 0;
  std::uint64_t outline_serial = 0;
  std::uint64_t last_used = 0;
};

class TextCache {
 public:
  TextCache(SDL_Renderer& renderer, TextureSerial& serial, std::filesystem::path fonts_root, engine::Log& log,
            std::uint64_t keep_frames = 300)
      : renderer_(renderer), serial_(serial), fonts_(std::move(fonts_root), log), keep_frames_(keep_frames) {}

  // The label as laid out in a box of `box` units: wrapped to its width when the label wraps,
  // shrunk (not below min_size) until it fits the box. It is rendered at `scale` target pixels
  // per unit, so that glyphs are drawn at the size they are shown, neither blurred nor blocky.
  // With `exact_px` above 0 the label is rendered at that pixel size, without shrinking.
  const RenderedText& get(const engine::Text& text, engine::Vec2 box, float scale = 1, float text_scale = 1, int exact_px = 0);
  void end_frame();
  [[nodiscard]] std::size_t size() const { return entries_.size(); }

 private:
  using Key = std::tuple<std::string, std::string, int, int, bool, int, int, int, int, int>;
  RenderedText make(const engine::Text& text, engine::Vec2 box, float scale, float text_scale, int exact_px);

  SDL_Renderer& renderer_;
  TextureSerial& serial_;
  FontCache fonts_;
  std::uint64_t keep_frames_;
  std::uint64_t frame_ = 0;
  std::map<Key, RenderedText> entries_;
};

}  // namespace bv::frontend::sdl
