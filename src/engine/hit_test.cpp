#include "engine/hit_test.h"

#include "engine/node.h"

namespace bv::engine {

namespace {

bool is_target(const Node& n) {
  if (n.button || n.scroll) return true;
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
  // Viewports clip to their bounds as drawn, as the renderer does.
  if (n.scroll && !view_bounds(space).contains(point)) return;
  if (is_target(n) && contains(space, point)) top = &n;
  for (const auto& c : n.children()) {
    if (!c->visible()) continue;
    walk(*c, c->space_in(space), point, top);
  }
}

}  // namespace

Hit hit_at(Node& root, Vec2 point) {
  Hit hit;
  walk(root, root.space(), point, hit.target);
  bool button_seen = false;
  for (Node* n = hit.target; n; n = n->parent()) {
    if (n->button && !button_seen) {
      button_seen = true;
      if (n->button->interactable) hit.button = n;
    }
    if (n->scroll && !hit.viewport) hit.viewport = n;
  }
  return hit;
}

Node* hit_test(Node& root, Vec2 point) { return hit_at(root, point).button; }

}  // namespace bv::engine
