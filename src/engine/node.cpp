/*
 * Keeps the scene tree and derives from it which nodes are shown and where they are drawn. A
 * change of parent, active flag or scene ends in refresh_visibility, which recomputes visible_,
 * carries the change to the children and calls the controllers. Routines go to the scene's
 * scheduler with the node's address as owner, so they are killed when the node hides or dies.
 * Geometry is computed on request from the parent's space and is not stored.
 */
#include "engine/node.h"

#include <algorithm>
#include <cmath>

#include "engine/fields.h"
#include "engine/scene.h"

namespace bv::engine {

// Needs a node that has been put in a scene, since neither pointer is checked.
Scene& Controller::scene() const { return *node_->scene(); }

Node::Node(std::string name) : name_(std::move(name)) {}

Node::~Node() {
  // The scheduler knows the owner only by address, so its routines must not outlast the node.
  if (scene_) scene_->routines().kill_owner(this);
}

int Node::sibling_index() const {
  if (!parent_) return 0;
  const auto& sib = parent_->children_;
  for (std::size_t i = 0; i < sib.size(); ++i) {
    if (sib[i].get() == this) return static_cast<int>(i);
  }
  return -1;
}

// Empty parts are skipped, so "/a//b/" finds the same node as "a/b", and an empty path gives this
// node. Among equal names the first child not being destroyed is taken, with no second try if the
// rest of the path fails below it.
Node* Node::find(std::string_view path) const {
  const Node* at = this;
  while (!path.empty()) {
    const auto slash = path.find('/');
    const std::string_view part = path.substr(0, slash);
    path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    if (part.empty()) continue;
    const Node* next = nullptr;
    for (const auto& c : at->children_) {
      if (c->name_ == part && !c->destroying_) {
        next = c.get();
        break;
      }
    }
    if (!next) return nullptr;
    at = next;
  }
  return const_cast<Node*>(at);
}

std::string Node::path() const {
  // The topmost node adds no name: "button" in "panel" under the root gives "panel/button".
  if (!parent_ || is_root_) return {};
  const std::string above = parent_->path();
  return above.empty() ? name_ : above + "/" + name_;
}

Node& Node::add(std::shared_ptr<Node> child) {
  Node& ref = *child;
  // Leaving the old parent first hides the child while it still has its old scene, whose scheduler
  // must end its routines. The new scene is set before the refresh because controllers may use it
  // as they are shown.
  if (ref.parent_) ref.parent_->remove(ref);
  ref.parent_ = this;
  children_.push_back(std::move(child));
  ref.attach_scene(scene_);
  ref.refresh_visibility();
  return ref;
}

std::shared_ptr<Node> Node::remove(Node& child) {
  auto it = std::find_if(children_.begin(), children_.end(), [&](const auto& c) { return c.get() == &child; });
  if (it == children_.end()) return nullptr;
  // This reference keeps the child alive after the erase, while its controllers hear that it is
  // hidden.
  auto keep = *it;
  children_.erase(it);
  keep->parent_ = nullptr;
  keep->refresh_visibility();
  return keep;
}

void Node::set_sibling_index(int index) {
  if (!parent_) return;
  auto& sib = parent_->children_;
  auto it = std::find_if(sib.begin(), sib.end(), [&](const auto& c) { return c.get() == this; });
  auto keep = *it;
  sib.erase(it);
  // The index counts places after this node is taken out: moving A to 1 in [A, B, C] gives [B, A,
  // C], and 9 is clamped to the end.
  index = std::clamp(index, 0, static_cast<int>(sib.size()));
  sib.insert(sib.begin() + index, std::move(keep));
}

void Node::attach_scene(Scene* scene) {
  scene_ = scene;
  for (auto& c : children_) c->attach_scene(scene);
}

void Node::set_active(bool active) {
  if (active_ == active) return;
  active_ = active;
  refresh_visibility();
  if (!visible_ && scene_) scene_->routines().kill_hidden();
}

void Node::refresh_visibility() {
  // The root has no parent to ask, so being in a scene is enough for it. An unchanged result stops
  // the walk, as nothing below can change either.
  const bool parent_visible = is_root_ ? scene_ != nullptr : (parent_ && parent_->visible_);
  const bool should = active_ && parent_visible && !destroying_;
  if (should == visible_) return;
  if (should) {
    visible_ = true;
    notify_shown();
    // A controller may have hidden the node again while it was being shown.
    if (!visible_) return;
    // Callbacks may add or remove children, so the loop runs over a copy that also keeps them
    // alive; the parent test skips those that have left.
    const auto snapshot = children_;
    for (const auto& c : snapshot) {
      if (c->parent_ == this) c->refresh_visibility();
    }
  } else {
    visible_ = false;
    // Hiding mirrors showing: the last child goes first, and this node's controllers hear of it
    // after the children's.
    const auto snapshot = children_;
    for (auto it = snapshot.rbegin(); it != snapshot.rend(); ++it) {
      if ((*it)->parent_ == this) (*it)->refresh_visibility();
    }
    notify_hidden();
  }
}

void Node::notify_shown() {
  for (std::size_t i = 0; i < controllers_.size() && visible_; ++i) {
    Controller& c = *controllers_[i];
    if (!c.created_) {
      // Set before the call, so a hide and show from inside on_create cannot run it twice.
      c.created_ = true;
      c.on_create();
      if (!visible_) break;
    }
    c.shown_ = true;
    c.on_show();
  }
}

void Node::notify_hidden() {
  if (scene_) scene_->routines().kill_owner(this);
  for (auto it = controllers_.rbegin(); it != controllers_.rend(); ++it) {
    Controller& c = **it;
    // Showing may have stopped partway, so controllers that never got on_show get no on_hide.
    if (!c.shown_) continue;
    c.shown_ = false;
    c.on_hide();
  }
}

void Node::notify_destroyed() {
  const auto snapshot = children_;
  for (auto it = snapshot.rbegin(); it != snapshot.rend(); ++it) (*it)->notify_destroyed();
  for (auto it = controllers_.rbegin(); it != controllers_.rend(); ++it) {
    // A controller on a node that was never shown was not created, so it gets no on_destroy.
    if ((*it)->created_) (*it)->on_destroy();
  }
  // The controllers go now, with what they hold (their connections among it), even while
  // someone still holds the node itself.
  while (!controllers_.empty()) controllers_.pop_back();
}

void Node::destroy() {
  if (destroying_ || is_root_) return;
  if (scene_) {
    scene_->queue_destroy(shared_from_this());
  } else if (parent_) {
    // The returned reference is dropped here and may be the last one, so no member may be touched
    // afterwards.
    parent_->remove(*this);
  }
}

Controller& Node::add_controller(std::unique_ptr<Controller> controller) {
  controller->node_ = this;
  controllers_.push_back(std::move(controller));
  Controller& c = *controllers_.back();
  // On a shown node the controller catches up at once; otherwise notify_shown does this later.
  // on_create may hide the node, hence the second test.
  if (visible_) {
    c.created_ = true;
    c.on_create();
    if (visible_) {
      c.shown_ = true;
      c.on_show();
    }
  }
  return c;
}

void Node::start(Routine routine) {
  // A node that is not shown cannot run routines: they would die at once.
  if (!scene_ || !visible_) return;
  scene_->routines().start(std::move(routine), this);
}

void Node::throw_missing_controller() const {
  throw SceneError("node '" + path() + "' has no controller of the kind the game needs there");
}

Flow Node::start_held(Routine routine) {
  // The caller gets an empty handle, and the routine's frame is destroyed with the parameter.
  if (!scene_ || !visible_) return {};
  return scene_->routines().start_held(std::move(routine), this);
}

NodeSpace Node::space() const {
  if (!parent_ || is_root_) {
    const Vec2 view = scene_ ? scene_->view_size() : Vec2{0, 0};
    return {Affine{}, view};
  }
  return space_in(parent_->space());
}

NodeSpace Node::space_in(const NodeSpace& up) const {
  const Rect r = rect.resolve(up.size);
  const Vec2 pivot_at{r.x + rect.pivot.x * r.w, r.y + rect.pivot.y * r.h};
  const Vec2 pivot_local{rect.pivot.x * r.w, rect.pivot.y * r.h};
  // Read from right to left: pivot to the origin, scale, turn, then pivot to its place in the
  // parent. With a 40 by 20 rectangle at (100, 50), a central pivot and scale 2, the corner (0, 0)
  // lands on (80, 40).
  const Affine local = Affine::translate(pivot_at) * Affine::rotate(rotation.z) * Affine::scale(scale.x, scale.y) *
                       Affine::translate({-pivot_local.x, -pivot_local.y});
  const Affine to_view = up.to_view * local;
  if (!upright) return {to_view, {r.w, r.h}};
  // The same pivot and scale in the view, without the turn.
  const Vec2 pivot_in_view = to_view.apply(pivot_local);
  // The column lengths give the scale without the angle: a quarter turn at scale 2 has a = 0 and c
  // = 2, so hypot gives 2.
  const Affine unturned = Affine::translate(pivot_in_view) *
                          Affine::scale(std::hypot(to_view.a, to_view.c), std::hypot(to_view.b, to_view.d)) *
                          Affine::translate({-pivot_local.x, -pivot_local.y});
  return {unturned, {r.w, r.h}};
}

Rect view_bounds(const NodeSpace& s) {
  // All four corners are needed because a turn can make any of them the outermost.
  const Vec2 corners[4] = {s.to_view.apply({0, 0}), s.to_view.apply({s.size.x, 0}), s.to_view.apply({0, s.size.y}),
                           s.to_view.apply({s.size.x, s.size.y})};
  float x0 = corners[0].x, x1 = x0, y0 = corners[0].y, y1 = y0;
  for (const auto& c : corners) {
    x0 = std::min(x0, c.x);
    x1 = std::max(x1, c.x);
    y0 = std::min(y0, c.y);
    y1 = std::max(y1, c.y);
  }
  return {x0, y0, x1 - x0, y1 - y0};
}

Rect Node::view_rect() const { return view_bounds(space()); }

void Node::set_native_size() {
  if (!raw_image || !raw_image->texture) return;
  rect.set_size({static_cast<float>(raw_image->texture->width), static_cast<float>(raw_image->texture->height)});
}

// RectTransform

void RectTransform::set_size(Vec2 size) {
  // The pivot stays put while the edges move: pivot 0.5 at x = 10 with width 100 gives offsets -40
  // and 60.
  const Vec2 pos = anchored_position();
  offset_min = {pos.x - pivot.x * size.x, pos.y - pivot.y * size.y};
  offset_max = {pos.x + (1 - pivot.x) * size.x, pos.y + (1 - pivot.y) * size.y};
}

Vec2 RectTransform::anchored_position() const {
  const Vec2 size = size_delta();
  return {offset_min.x + pivot.x * size.x, offset_min.y + pivot.y * size.y};
}

void RectTransform::set_anchored_position(Vec2 pos) {
  const Vec2 delta = pos - anchored_position();
  // Both offsets move by the same amount, so the size is kept.
  offset_min = offset_min + delta;
  offset_max = offset_max + delta;
}

Rect RectTransform::resolve(Vec2 parent_size) const {
  // Anchors are fractions of the parent and offsets are added in units: anchors 0 and 1 with
  // offsets 10 and -10 in a width of 200 give x = 10, w = 180. A small parent can make the size
  // negative.
  const float x0 = anchor_min.x * parent_size.x + offset_min.x;
  const float y0 = anchor_min.y * parent_size.y + offset_min.y;
  const float x1 = anchor_max.x * parent_size.x + offset_max.x;
  const float y1 = anchor_max.y * parent_size.y + offset_max.y;
  return {x0, y0, x1 - x0, y1 - y0};
}

}  // namespace bv::engine
