#include "engine/focus.h"

#include <algorithm>
#include <cmath>

#include "engine/hit_test.h"
#include "engine/node.h"
#include "engine/scroll.h"

namespace bv::engine {

namespace {

struct Candidate {
  Node* node;
  Rect rect;            // as drawn, in view units
  Rect place;           // where it sits in reading order: its own rect, or its outermost list's
  Node* viewport;       // the innermost list it lies in, or null
  Rect viewport_rect;
  bool reach = false;   // a key can press it now
};

bool collapsed(const NodeSpace& s) { return std::fabs(s.to_view.determinant()) < 1e-12f; }

bool inside(const Node* n, const Node* ancestor) {
  for (; n; n = n->parent())
    if (n == ancestor) return true;
  return false;
}

// On top at its centre; a list's button outside its view while the view is on top there.
bool on_top(Node& root, const Candidate& c) {
  const Vec2 centre = c.rect.center();
  if (!c.viewport || c.viewport_rect.contains(centre)) return hit_test(root, centre) == c.node;
  return inside(hit_at(root, c.viewport_rect.center()).target, c.viewport);
}

struct Gather {
  Node& root;
  std::vector<Candidate> out;

  void walk(Node& n, const NodeSpace& space, Node* outer, Rect outer_rect, Node* inner, Rect inner_rect) {
    if (!n.visible() || collapsed(space)) return;
    const Rect rect = view_bounds(space);
    if (n.button) {
      Candidate c{&n, rect, outer ? outer_rect : rect, inner, inner_rect};
      c.reach = n.button->interactable && on_top(root, c);
      out.push_back(c);
    }
    if (n.scroll) {
      if (!outer) {
        outer = &n;
        outer_rect = rect;
      }
      inner = &n;
      inner_rect = rect;
    }
    for (const auto& c : n.children())
      if (c->visible()) walk(*c, c->space_in(space), outer, outer_rect, inner, inner_rect);
  }
};

float top(const Rect& r) { return r.y + r.h; }

// Rows from the top, each from the left; a list's buttons in rows of their own where the list
// is. The y axis points up.
std::vector<std::vector<Candidate>> rows_of(Node& root) {
  Gather g{root, {}};
  g.walk(root, root.space(), nullptr, {}, nullptr, {});
  auto& all = g.out;
  auto key = [](const Candidate& c) { return std::pair{top(c.place), top(c.rect)}; };
  std::stable_sort(all.begin(), all.end(), [&](const Candidate& a, const Candidate& b) { return key(a) > key(b); });
  std::vector<std::vector<Candidate>> rows;
  for (const Candidate& c : all) {
    if (!rows.empty()) {
      const Candidate& first = rows.back().front();
      const float gap = std::fabs(first.rect.center().y - c.rect.center().y);
      if (first.viewport == c.viewport && gap < std::min(first.rect.h, c.rect.h) / 2) {
        rows.back().push_back(c);
        continue;
      }
    }
    rows.push_back({c});
  }
  for (auto& row : rows)
    std::stable_sort(row.begin(), row.end(), [](const Candidate& a, const Candidate& b) { return a.rect.x < b.rect.x; });
  return rows;
}

std::vector<Candidate> flat(const std::vector<std::vector<Candidate>>& rows) {
  std::vector<Candidate> all;
  for (const auto& row : rows) all.insert(all.end(), row.begin(), row.end());
  return all;
}

// The one button's own test, without walking every button.
bool reachable(Node& root, Node& n) {
  if (!n.visible() || !n.button || !n.button->interactable) return false;
  const NodeSpace space = n.space();
  if (collapsed(space)) return false;
  Candidate c{&n, view_bounds(space), {}, nullptr, {}};
  for (Node* v = n.parent(); v && !c.viewport; v = v->parent())
    if (v->scroll) c = {&n, c.rect, {}, v, view_bounds(v->space())};
  return on_top(root, c);
}

// Scrolls the lists around a button so that all of it shows.
void scroll_into_view(Node& n) {
  constexpr float kMargin = 12;
  for (Node* v = n.parent(); v; v = v->parent()) {
    if (!v->scroll) continue;
    Affine to_local;
    if (!v->space().to_view.invert(to_local)) continue;
    const Rect r = view_bounds(n.space());
    const float top_y = to_local.apply({r.x, r.y + r.h}).y, bottom_y = to_local.apply({r.x, r.y}).y;
    const float height = v->space().size.y;
    if (top_y > height) scroll_by(*v, -(top_y - height + kMargin));
    else if (bottom_y < 0) scroll_by(*v, -bottom_y + kMargin);
  }
}

}  // namespace

std::vector<Node*> focus_order(Node& root) {
  std::vector<Node*> order;
  for (const Candidate& c : flat(rows_of(root)))
    if (c.reach) order.push_back(c.node);
  return order;
}

Node* Focus::ring() const { return showing_ ? focused() : nullptr; }

void Focus::focus(Node* n) {
  focused_ = n ? n->weak_from_this() : std::weak_ptr<Node>{};
  if (n) scroll_into_view(*n);
}

bool Focus::key(Node& root, std::string_view name) {
  const bool was_showing = showing_;
  showing_ = true;
  if (name == "tab" || name == "right") return move(root, 1, !was_showing), true;
  if (name == "shift+tab" || name == "left") return move(root, -1, !was_showing), true;
  if (name == "down" || name == "up") return move_row(root, name == "down" ? 1 : -1), true;
  if (name == "enter" || name == "space") {
    Node* f = focused();
    if (!f || !reachable(root, *f)) return false;
    f->button->on_click.invoke();
    return true;
  }
  for (Node* n : focus_order(root)) {
    const auto& keys = n->button->keys;
    if (std::find(keys.begin(), keys.end(), name) == keys.end()) continue;
    n->button->on_click.invoke();
    return true;
  }
  return false;
}

// `step` is 1 or -1. A key that only shows the ring keeps a reachable focus. A focus that
// cannot be pressed just now (an answer while another is judged) is still a place to move on
// from; with none, the first (or last) button is taken.
void Focus::move(Node& root, int step, bool show_only) {
  const auto all = flat(rows_of(root));
  const auto n = static_cast<long>(all.size());
  const auto at = std::find_if(all.begin(), all.end(), [f = focused()](const Candidate& c) { return c.node == f; });
  if (show_only && at != all.end() && at->reach) return focus(at->node);
  long i = at == all.end() ? (step < 0 ? n : -1) : at - all.begin();
  for (long tried = 0; tried < n; ++tried) {
    i = ((i + step) % n + n) % n;
    if (all[static_cast<std::size_t>(i)].reach) return focus(all[static_cast<std::size_t>(i)].node);
  }
  focus(nullptr);
}

void Focus::move_row(Node& root, int rows) {
  auto all = rows_of(root);
  for (auto& row : all) std::erase_if(row, [](const Candidate& c) { return !c.reach; });
  std::erase_if(all, [](const auto& row) { return row.empty(); });
  if (all.empty()) return focus(nullptr);
  const Node* f = focused();
  for (std::size_t r = 0; r < all.size(); ++r) {
    for (const Candidate& c : all[r]) {
      if (c.node != f) continue;
      const auto to = static_cast<long>(r) + rows;
      if (to < 0 || to >= static_cast<long>(all.size())) return;  // the top or bottom row: stays
      const float x = c.rect.center().x;
      const auto& row = all[static_cast<std::size_t>(to)];
      const auto nearest = std::min_element(row.begin(), row.end(), [x](const Candidate& a, const Candidate& b) {
        return std::fabs(a.rect.center().x - x) < std::fabs(b.rect.center().x - x);
      });
      return focus(nearest->node);
    }
  }
  focus(rows > 0 ? all.front().front().node : all.back().front().node);
}

void Focus::settle(Node& root) {
  if (!showing_) return;
  if (auto back = covered_.lock()) {
    if (reachable(root, *back)) {
      covered_.reset();
      return focus(back.get());
    }
    if (!back->visible()) covered_.reset();
  }
  Node* f = focused();
  if (f && f->visible() && f->button) {
    if (!f->button->interactable) return;  // waits, as an answer does while another is judged
    if (reachable(root, *f)) return;
    covered_ = f->weak_from_this();  // under a pop-up: it gets the focus back when that goes
  }
  const auto order = focus_order(root);
  focus(order.empty() ? nullptr : order.front());
}

}  // namespace bv::engine
