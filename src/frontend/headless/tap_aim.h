#pragma once
// Where a scripted tap lands and why it would not click: a tap goes through the same hit test
// as a finger, at the centre of the part of the node's rectangle that its scroll views show
// (the whole rectangle when it lies in none).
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

// Why a node is not shown ("is not shown (UI is hidden)"); empty when it is shown.
std::string hidden_reason(const engine::Node& node);

}  // namespace bv::frontend::headless
