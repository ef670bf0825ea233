#pragma once
// Pointer positions from SDL to view units (y up, origin lower-left). With a logical size set,
// SDL's renderer already undoes the window's scaling and letterboxing: mouse events arrive in
// logical units and finger events as fractions of the logical area, both y down.
#include "engine/math.h"

namespace bv::frontend::sdl {

[[nodiscard]] inline engine::Vec2 logical_to_view(engine::Vec2 logical, engine::Vec2 view) {
  return {logical.x, view.y - logical.y};
}

[[nodiscard]] inline engine::Vec2 finger_to_view(engine::Vec2 fraction, engine::Vec2 view) {
  return logical_to_view({fraction.x * view.x, fraction.y * view.y}, view);
}

}  // namespace bv::frontend::sdl
