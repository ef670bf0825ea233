/*
 * Computes, in node units with y up, where a picture or a block of text sits in its box.
 */
#include "frontend/sdl/image_layout.h"

#include <algorithm>

namespace bv::frontend::sdl {

Placement place_picture(engine::Vec2 box, engine::Vec2 picture, bool preserve_aspect, engine::FillMethod fill, float amount) {
  Placement p{{0, 0, box.x, box.y}, {}};
  if (preserve_aspect && picture.x > 0 && picture.y > 0 && box.x > 0 && box.y > 0) {
    // A 50 x 50 picture in a 200 x 100 box gets scale min(4, 2) = 2, so it is 100 x 100 at x = 50.
    const float scale = std::min(box.x / picture.x, box.y / picture.y);
    const float w = picture.x * scale, h = picture.y * scale;
    p.local = {(box.x - w) / 2, (box.y - h) / 2, w, h};
  }
  const float f = std::clamp(amount, 0.0f, 1.0f);
  if (fill == engine::FillMethod::horizontal) {
    p.local.w *= f;
    p.uv.u1 = f;
  } else if (fill == engine::FillMethod::vertical) {
    p.local.h *= f;
    // An amount of 0.25 keeps v from 0.75 to 1.
    p.uv.v0 = 1 - f;  // rows are stored top to bottom: the bottom part ends at v = 1
  }
  return p;
}

engine::Rect place_text(engine::Vec2 box, engine::Vec2 text, engine::TextAlign align) {
  float x = 0;
  switch (align) {
    case engine::TextAlign::left: x = 0; break;
    case engine::TextAlign::center: x = (box.x - text.x) / 2; break;
    case engine::TextAlign::right: x = box.x - text.x; break;
  }
  // Text larger than its box gets a negative offset and sticks out.
  return {x, (box.y - text.y) / 2, text.x, text.y};
}

}  // namespace bv::frontend::sdl
