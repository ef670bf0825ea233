#pragma once
// Where a picture lands inside its node's rectangle: aspect fitting and fill clipping.
#include "engine/math.h"
#include "engine/widgets.h"

namespace bv::frontend::sdl {

// Texture coordinates, (u0, v0) the top-left of the picture, (u1, v1) its bottom-right.
struct UvRect {
  float u0 = 0, v0 = 0, u1 = 1, v1 = 1;
  friend bool operator==(UvRect, UvRect) = default;
};

// A part of a node's rectangle (node units, y up, origin lower-left) and the part of the
// picture drawn there.
struct Placement {
  engine::Rect local;
  UvRect uv;
};

// `box` is the node's rectangle size, `picture` the picture's size in pixels. Preserving the
// aspect centres the largest rectangle of the picture's shape inside the box. A horizontal fill
// keeps the left `amount` of it, a vertical fill the bottom `amount`.
[[nodiscard]] Placement place_picture(engine::Vec2 box, engine::Vec2 picture, bool preserve_aspect, engine::FillMethod fill,
                                      float amount);

// Where a w x h block of text sits inside a box: aligned horizontally, centred vertically.
[[nodiscard]] engine::Rect place_text(engine::Vec2 box, engine::Vec2 text, engine::TextAlign align);

}  // namespace bv::frontend::sdl
