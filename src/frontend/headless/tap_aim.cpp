/*
 * Works out the point for a tap on a node and checks whether a click there would reach the node's
 * button. The node's rectangle is first cut down by the scroll views above it, and the centre of
 * what is left becomes the point. The checks then run from plain causes (hidden, no button, zero
 * scale) to the real hit test, so the text names the most direct reason.
 */
#include "frontend/headless/tap_aim.h"

#include <cmath>
#include <sstream>

#include "engine/input.h"
#include "engine/scene.h"
#include "engine/scroll.h"

namespace bv::frontend::headless {

namespace {

using engine::Node;
using engine::Rect;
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

// A zero scale on either axis anywhere up the chain flattens the node, so the ancestors are
// searched too.
const Node* flat_link(const Node& n) {
  for (const Node* at = &n; at; at = at->parent()) {
    if (at->scale.x == 0 || at->scale.y == 0) return at;
  }
  return nullptr;
}

// The part of the node's rectangle that its scroll views show, and the innermost scroll view
// that shows none of it.
struct ShownPart {
  Rect part;
  const Node* cut_by = nullptr;
};

// Each scroll view on the way up cuts the part further: a node spanning x 0 to 100 in a view
// spanning 60 to 200 keeps 60 to 100, so its tap lands at x 80. The walk stops at the first view
// that leaves nothing.
ShownPart shown_part(const Node& node) {
  ShownPart shown{node.view_rect()};
  for (const Node* at = node.parent(); at; at = at->parent()) {
    if (!at->scroll) continue;
    shown.part = engine::overlap(shown.part, at->view_rect());
    if (shown.part.w <= 0 || shown.part.h <= 0) {
      shown.cut_by = at;
      break;
    }
  }
  return shown;
}

std::string at(Vec2 p) {
  std::ostringstream s;
  s << "(" << std::lround(p.x) << ", " << std::lround(p.y) << ")";
  return s.str();
}

std::string outside(const Node& node, const Node& viewport) {
  std::ostringstream s;
  s << "is outside its scroll view " << named(viewport) << " (centre at " << at(node.view_rect().center()) << "; scrolled "
    << std::lround(viewport.scroll->offset) << " of " << std::lround(engine::scroll_max(viewport)) << ")";
  return s.str();
}

std::string check(engine::Scene& scene, Node& node, const ShownPart& shown, Vec2 p) {
  if (std::string hidden = hidden_reason(node); !hidden.empty()) return hidden;
  if (!node.button) return "has no button";
  if (!node.button->interactable) return "is not interactable";
  if (const Node* f = flat_link(node)) return f == &node ? "has zero scale" : "has zero scale (" + named(*f) + " is at zero scale)";
  const engine::Rect r = node.view_rect();
  // Written as a negation so that a NaN size is refused as well.
  if (!(r.w > 0 && r.h > 0)) return "has an empty rectangle";
  // This must come before the tests on p: when nothing is shown, p is the centre of an empty
  // overlap and means nothing.
  if (shown.cut_by) return outside(node, *shown.cut_by);
  const Vec2 view = scene.view_size();
  if (p.x < 0 || p.y < 0 || p.x > view.x || p.y > view.y) return "is outside the view (centre at " + at(p) + ")";
  const engine::Hit hit = engine::hit_at(scene.root(), p);
  // Only the node's own button counts. If another node is hit, it is named as the cover; the last
  // message is for a hit that gives neither.
  if (hit.button == &node) return {};
  if (hit.target && hit.target != &node) return "is covered by " + named(*hit.target) + " at " + at(p);
  return "is not reached by the hit test at " + at(p);
}

}  // namespace

std::string hidden_reason(const Node& node) {
  if (node.visible()) return {};
  const Node* h = hidden_link(node);
  // Another node is named only when an ancestor is the one switched off.
  return h && h != &node ? "is not shown (" + named(*h) + " is hidden)" : "is not shown";
}

TapAim aim_tap(engine::Scene& scene, Node& node) {
  const ShownPart shown = shown_part(node);
  const Vec2 p = shown.part.center();
  return {p, check(scene, node, shown, p)};
}

}  // namespace bv::frontend::headless
