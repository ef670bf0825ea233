#include "engine/input.h"

#include "engine/node.h"

namespace bv::engine {

namespace {

bool is_target(const Node& n) {
  if (n.button) return true;
  if (n.image && n.image->raycast) return true;
  if (n.raw_image && n.raw_image->raycast) return true;
  return n.text && n.text->raycast;
}

bool contains(const NodeSpace& s, Vec2 point) {
  Affine inverse;
  if (!s.to_view.invert(inverse)) return false;
  const Vec2 p = inverse.apply(point);
  return p.x >= 0 && p.y >= 0 && p.x <= s.size.x && p.y <= s.size.y;
}

// Draw order is depth first, children after their parent, so the last hit is the topmost.
void walk(Node& n, const NodeSpace& space, Vec2 point, Node*& top) {
  if (!n.visible()) return;
  if (is_target(n) && contains(space, point)) top = &n;
  for (const auto& c : n.children()) {
    if (!c->visible()) continue;
    walk(*c, c->space_in(space), point, top);
  }
}

}  // namespace

Node* hit_test(Node& root, Vec2 point) {
  Node* top = nullptr;
  walk(root, root.space(), point, top);
  for (Node* n = top; n; n = n->parent()) {
    if (n->button) return n->button->interactable ? n : nullptr;
  }
  return nullptr;
}

}  // namespace bv::engine
