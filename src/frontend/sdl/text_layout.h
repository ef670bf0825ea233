#pragma once
// How a label's text is laid out in its rectangle: wrapped to the width when the label wraps,
// shrunk (not below its smallest size) until it fits. The renderer draws what this gives, and
// the content linter asks it whether a text fits its place on screen.
#include "engine/math.h"
#include "engine/widgets.h"
#include "frontend/sdl/font_cache.h"
#include "frontend/sdl/sdl_handles.h"

namespace bv::frontend::sdl {

struct LaidOutText {
  SurfacePtr surface;  // white glyphs; null for an empty text or a missing font
  int size = 0;        // the point size used, in pixels of the target
  bool fits = false;   // the surface lies within the box
};

// The label in a box of `box` units, at `scale` target pixels per unit, its text `text_scale`
// times its size (the player's text size; a label without a smallest size may then shrink back
// to its own size). At `exact_px` pixels without shrinking when that is above 0 (the size its
// fit group chose).
[[nodiscard]] LaidOutText lay_out_text(FontCache& fonts, const engine::Text& text, engine::Vec2 box, float scale = 1,
                                       float text_scale = 1, int exact_px = 0);

// The glyphs of a laid-out label grown by `outline` pixels on every side, at the size the label
// was laid out at (`size`): drawn behind the label in the outline's colour.
[[nodiscard]] SurfacePtr outline_text(FontCache& fonts, const engine::Text& text, engine::Vec2 box, float scale, int size,
                                      int outline);

// The pixel sizes lay_out_text uses for a label: its size, its smallest size (0: none) and the box.
struct TextPixels {
  int size = 0;
  int min_size = 0;
  int box_w = 0;
  int box_h = 0;
};
[[nodiscard]] TextPixels text_pixels(const engine::Text& text, engine::Vec2 box, float scale, float text_scale = 1);

}  // namespace bv::frontend::sdl
