#pragma once
// What a point on the screen reaches. Targets are buttons, pictures and labels that take the
// pointer (raycast) and viewports (nodes with Scroll, across their whole rectangle); the last
// one drawn under the point is on top. A point outside a viewport's rectangle reaches nothing
// inside it.
#include "engine/math.h"

namespace bv::engine {

class Node;

struct Hit {
  Node* target = nullptr;    // the topmost target under the point
  Node* button = nullptr;    // the interactable button the target belongs to
  Node* viewport = nullptr;  // the innermost viewport the target lies in (or is)
};

Hit hit_at(Node& root, Vec2 point);

// The topmost interactable button under a point, or null (a button that is hidden, at zero
// scale, not interactable, covered by another target or outside its viewport cannot be pressed).
Node* hit_test(Node& root, Vec2 point);

}  // namespace bv::engine
