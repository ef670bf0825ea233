#pragma once
// Where a scripted tap lands and why it would not click: a tap goes through the same hit test
// as a finger, at the centre of the node's on-screen rectangle.
#include <string>

#include "engine/math.h"

namespace bv::engine {
class Node;
class Scene;
}  // namespace bv::engine

namespace bv::frontend::headless {

struct TapAim {
  engine::Vec2 point;
  std::string problem;  // empty when a press and release at `point` click the node's button
};

TapAim aim_tap(engine::Scene& scene, engine::Node& node);

}  // namespace bv::frontend::headless
