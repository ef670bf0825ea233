/*
 * Runs the node tree one frame at a time. Each call to frame rebuilds its lists by walking the
 * visible nodes, and the controller callbacks, particles, layouts and scroll placement then work
 * from those lists, so a node made partway through a frame gets its callbacks from the next one
 * on. Destroy requests and deferred functions wait in queues that are emptied after drawing, so a
 * queued node is still there for the callbacks and the drawing of its last frame.
 */
#include "engine/scene.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "engine/scroll.h"

namespace bv::engine {

// The scheduler knows owners as untyped pointers and the callback casts them back to Node, so a
// routine's owner must be passed as a const Node pointer and not as a controller.
Scene::Scene(Log& log, Sprites::Loader sprite_loader, Vec2 view_size)
    : log_(log),
      scheduler_(
          clock_, [this](const std::string& m) { log_.error(m); },
          [](const void* owner) { return static_cast<const Node*>(owner)->visible(); }),
      tweens_([this](const std::string& m) { log_.error(m); }),
      sprites_(std::move(sprite_loader)),
      view_size_(view_size),
      root_(Node::make("root")) {
  root_->is_root_ = true;
  root_->rect.anchor_min = {0, 0};
  root_->rect.anchor_max = {1, 1};
  root_->rect.offset_min = {0, 0};
  root_->rect.offset_max = {0, 0};
  root_->attach_scene(this);
  root_->refresh_visibility();
}

Scene::~Scene() {
  // Controllers may still reach the scene while their nodes go away.
  root_.reset();
}

void Scene::prepare_ahead(const std::weak_ptr<const Node>& node) {
  // Without a front end that takes them (headless runs), the oldest make room.
  constexpr std::size_t kKept = 4;
  if (prepare_ahead_.size() >= kKept) prepare_ahead_.erase(prepare_ahead_.begin());
  prepare_ahead_.push_back(node);
}

void Scene::frame(double dt) {
  clock_.advance(dt);
  before_frame.invoke();
  frame_queue_->run_posted();
  handle_input();

  live_.clear();
  particle_nodes_.clear();
  layout_nodes_.clear();
  scroll_nodes_.clear();
  collect(*root_);
  const auto live = live_;
  // The node is locked before the controller is touched, since Live holds a bare pointer that is
  // good only while its node lives. Asked again before each callback because an earlier one may
  // have hidden the node.
  auto shown = [](const Live& l) { auto n = l.node.lock(); return n && n->visible() && l.controller->shown_; };
  for (const auto& l : live) {
    if (shown(l) && !l.controller->first_frame_done_) {
      l.controller->first_frame_done_ = true;
      l.controller->on_first_frame();
    }
  }
  for (const auto& l : live) {
    if (shown(l)) l.controller->on_frame();
  }
  scheduler_.resume_due();
  tweens_.update(dt);
  update_particles(dt);
  // The list is in tree order, parents first, so a nested layout measures its space after its
  // parent's layout has placed it.
  for (Node* n : layout_nodes_) apply_layout(*n);
  for (const auto& weak : scroll_nodes_) {
    if (auto n = weak.lock(); n && n->visible()) place_scroll_content(*n);
  }
  input_.focus_.settle(*root_);
  for (const auto& l : live) {
    if (shown(l)) l.controller->on_after_frame();
  }
  if (render) render();
  scheduler_.resume_end_of_frame();
  flush_destroyed();
  input_.back_released_ = false;
}

void Scene::collect(Node& n) {
  if (!n.visible()) return;
  const auto self = n.shared_from_this();
  for (const auto& c : n.controllers()) live_.push_back({self, c.get()});
  if (n.particles) particle_nodes_.push_back(self);
  if (n.layout) layout_nodes_.push_back(&n);
  if (n.scroll) scroll_nodes_.push_back(self);
  for (const auto& c : n.children()) collect(*c);
}

void Scene::handle_input() { input_.handle(*root_); }

void Scene::tap(Vec2 point) {
  input_.queue_pointer(PointerPhase::down, point);
  input_.queue_pointer(PointerPhase::up, point);
}

Node& Scene::instantiate(const Node& template_node, Node& parent) {
  if (!instantiator_) throw std::logic_error("scene has no instantiator for templates");
  auto copy = instantiator_(template_node);
  copy->set_active(true);
  Node& added = parent.add(std::move(copy));
  // Placed at once: a tile made after this frame's layouts would otherwise lie over its
  // neighbour until the next frame and take the taps meant for it.
  if (parent.layout) apply_layout(parent);
  return added;
}

void Scene::queue_destroy(std::shared_ptr<Node> node) {
  // destroying_ is set in the flush and not here, so a node asked for twice is queued twice; the
  // flush skips the second entry.
  if (!node || node->destroying_) return;
  destroy_queue_.push_back(std::move(node));
}

// Repeats because deferred functions and destroy handlers may queue more. Each round moves the
// queues out first, so additions do not disturb the vector being walked. A deferred function must
// not defer itself again without end, or the frame never finishes.
void Scene::flush_destroyed() {
  while (!destroy_queue_.empty() || !deferred_.empty()) {
    auto deferred = std::move(deferred_);
    deferred_.clear();
    for (auto& fn : deferred) fn();
    auto queue = std::move(destroy_queue_);
    destroy_queue_.clear();
    for (auto& n : queue) {
      if (n->destroying_) continue;
      // Marked before the handlers run: one that asks for the same node again is turned away by
      // queue_destroy.
      n->destroying_ = true;
      n->refresh_visibility();
      n->notify_destroyed();
      if (n->parent_) n->parent_->remove(*n);
    }
  }
  scheduler_.kill_hidden();
}

void Scene::update_particles(double dt) {
  live_particles_ = 0;
  const float t = static_cast<float>(dt);
  for (const auto& weak : particle_nodes_) {
    auto n = weak.lock();
    if (!n) continue;
    auto& burst = *n->particles;
    for (auto& p : burst.particles) {
      p.age += t;
      p.velocity.y += burst.gravity * t;
      p.position = p.position + p.velocity * t;
      p.rotation += p.spin * t;
    }
    std::erase_if(burst.particles, [](const Particle& p) { return p.age >= p.life; });
    live_particles_ += burst.particles.size();
  }
}

// Pins active children to the top left corner, with y negative downwards. Vertical example:
// padding 10, spacing 5, heights 40 and 20 give centres at -30 and -65 and an extent of 85, the
// last child being followed by padding and no spacing.
void Scene::apply_layout(Node& n) {
  const Layout& l = *n.layout;
  const NodeSpace space = n.space();
  float cursor = l.padding;
  int index = 0;
  float extent = l.padding;
  for (const auto& c : n.children()) {
    if (!c->active() || c->destroying()) continue;
    Vec2 size = c->rect.size_delta();
    if (l.kind == LayoutKind::grid) size = l.cell;
    c->rect.anchor_min = c->rect.anchor_max = {0, 1};
    c->rect.pivot = {0.5f, 0.5f};
    Vec2 center;
    switch (l.kind) {
      case LayoutKind::vertical:
        center = {space.size.x / 2, -(cursor + size.y / 2)};
        cursor += size.y + l.spacing;
        extent = cursor - l.spacing + l.padding;
        break;
      case LayoutKind::horizontal:
        center = {cursor + size.x / 2, -space.size.y / 2};
        cursor += size.x + l.spacing;
        extent = cursor - l.spacing + l.padding;
        break;
      case LayoutKind::grid: {
        // Rows are centred: in a width of 400, three columns of 100 with spacing 10 take 320, so
        // left is 40. Index 4 is then column 1, row 1, with its centre at x 200.
        const int cols = std::max(1, l.columns);
        const int col = index % cols, row = index / cols;
        const float row_width = cols * l.cell.x + (cols - 1) * l.spacing;
        const float left = (space.size.x - row_width) / 2;
        center = {left + col * (l.cell.x + l.spacing) + l.cell.x / 2, -(l.padding + row * (l.cell.y + l.spacing) + l.cell.y / 2)};
        extent = l.padding + (row + 1) * (l.cell.y + l.spacing) - l.spacing + l.padding;
        break;
      }
    }
    c->rect.offset_min = {center.x - size.x / 2, center.y - size.y / 2};
    c->rect.offset_max = {center.x + size.x / 2, center.y + size.y / 2};
    ++index;
  }
  // The size along the layout's axis is fitted only where both anchors coincide; a stretched axis
  // follows the parent and is left alone.
  if (!l.fit_content) return;
  if (l.kind == LayoutKind::horizontal) {
    if (n.rect.anchor_min.x == n.rect.anchor_max.x) n.rect.set_size({extent, n.rect.size_delta().y});
  } else if (n.rect.anchor_min.y == n.rect.anchor_max.y) {
    n.rect.set_size({n.rect.size_delta().x, extent});
  }
}

bool Scene::animating() const {
  return tweens_.needs_frames() || live_particles_ > 0 || scheduler_.polling() || input_.has_events() || !destroy_queue_.empty() ||
         !frame_queue_->empty();
}

}  // namespace bv::engine
