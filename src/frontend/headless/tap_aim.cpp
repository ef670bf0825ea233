#include "frontend/headless/tap_aim.h"

#include <cmath>
#include <sstream>

#include "engine/input.h"
#include "engine/scene.h"

namespace bv::frontend::headless {

namespace {

using engine::Node;
using engine::NodeSpace;
using engine::Vec2;

std::string named(const Node& n) {
  const std::string p = n.path();
  return p.empty() ? "the root" : p;
}

// The first node from `n` upwards whose own shown flag is off.
const Node* hidden_link(const Node& n) {
  for (const Node* at = &n; at; at = at->parent()) {
    if (!at->active()) return at;
  }
  return nullptr;
}

const Node* flat_link(const Node& n) {
  for (const Node* at = &n; at; at = at->parent()) {
    if (at->scale.x == 0 || at->scale.y == 0) return at;
  }
  return nullptr;
}

// The same targets the engine's hit test stops at (buttons and raycast pictures or labels),
// walked in draw order; only used to name what covers a button.
bool is_target(const Node& n) {
  return n.button || (n.image && n.image->raycast) || (n.raw_image && n.raw_image->raycast) || (n.text && n.text->raycast);
}

bool contains(const NodeSpace& s, Vec2 p) {
  engine::Affine inverse;
  if (!s.to_view.invert(inverse)) return false;
  const Vec2 q = inverse.apply(p);
  return q.x >= 0 && q.y >= 0 && q.x <= s.size.x && q.y <= s.size.y;
}

void walk(const Node& n, const NodeSpace& space, Vec2 p, const Node*& top) {
  if (!n.visible()) return;
  if (is_target(n) && contains(space, p)) top = &n;
  for (const auto& c : n.children()) walk(*c, c->space_in(space), p, top);
}

std::string at(Vec2 p) {
  std::ostringstream s;
  s << "(" << std::lround(p.x) << ", " << std::lround(p.y) << ")";
  return s.str();
}

std::string check(engine::Scene& scene, Node& node, Vec2 p) {
  if (!node.visible()) {
    const Node* h = hidden_link(node);
    return h && h != &node ? "is not shown (" + named(*h) + " is hidden)" : "is not shown";
  }
  if (!node.button) return "has no button";
  if (!node.button->interactable) return "is not interactable";
  if (const Node* f = flat_link(node)) return f == &node ? "has zero scale" : "has zero scale (" + named(*f) + " is at zero scale)";
  const engine::Rect r = node.view_rect();
  if (!(r.w > 0 && r.h > 0)) return "has an empty rectangle";
  const Vec2 view = scene.view_size();
  if (p.x < 0 || p.y < 0 || p.x > view.x || p.y > view.y) return "is outside the view (centre at " + at(p) + ")";
  if (engine::hit_test(scene.root(), p) == &node) return {};
  const Node* top = nullptr;
  walk(scene.root(), scene.root().space(), p, top);
  if (top && top != &node) return "is covered by " + named(*top) + " at " + at(p);
  return "is not reached by the hit test at " + at(p);
}

}  // namespace

TapAim aim_tap(engine::Scene& scene, Node& node) {
  const Vec2 p = node.view_rect().center();
  return {p, check(scene, node, p)};
}

}  // namespace bv::frontend::headless
