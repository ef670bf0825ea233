#pragma once
// A node of the scene: a name, ordered children, a shown flag, a rectangle with scale and
// rotation, optional widgets, controllers and the routines it owns.
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "engine/controller.h"
#include "engine/math.h"
#include "engine/routine.h"
#include "engine/scheduler.h"
#include "engine/widgets.h"

namespace bv::engine {

class Scene;

// Where a node is drawn: maps node-local units (origin at the lower-left of its rectangle,
// before scale) to view units, and the size of its rectangle.
struct NodeSpace {
  Affine to_view;
  Vec2 size;
};

// The axis-aligned bounds of a node's rectangle as drawn, in view units.
[[nodiscard]] Rect view_bounds(const NodeSpace& space);

class Node : public std::enable_shared_from_this<Node> {
 public:
  explicit Node(std::string name = {});
  ~Node();
  Node(const Node&) = delete;
  Node& operator=(const Node&) = delete;

  static std::shared_ptr<Node> make(std::string name) { return std::make_shared<Node>(std::move(name)); }

  [[nodiscard]] const std::string& name() const { return name_; }
  void set_name(std::string name) { name_ = std::move(name); }

  [[nodiscard]] Node* parent() const { return parent_; }
  [[nodiscard]] const std::vector<std::shared_ptr<Node>>& children() const { return children_; }
  [[nodiscard]] std::size_t child_count() const { return children_.size(); }
  [[nodiscard]] Node* child(std::size_t i) const { return i < children_.size() ? children_[i].get() : nullptr; }
  [[nodiscard]] int sibling_index() const;
  // A descendant by a "/"-separated chain of names below this node; null when there is none.
  [[nodiscard]] Node* find(std::string_view path) const;
  // The chain of names from below the scene root down to this node.
  [[nodiscard]] std::string path() const;

  // Appends a child; it takes this node's scene and visibility.
  Node& add(std::shared_ptr<Node> child);
  // Detaches and returns a child (it stops being shown).
  std::shared_ptr<Node> remove(Node& child);
  void set_sibling_index(int index);

  // The node's own shown flag, and whether it and every ancestor are shown.
  [[nodiscard]] bool active() const { return active_; }
  [[nodiscard]] bool visible() const { return visible_; }
  void set_active(bool active);
  void show() { set_active(true); }
  void hide() { set_active(false); }

  // Queues the node for removal at the end of the frame.
  void destroy();
  [[nodiscard]] bool destroying() const { return destroying_; }

  RectTransform rect;
  Vec3 scale{1, 1, 1};
  Vec3 rotation{};  // degrees; only z turns the node on screen
  // Drawn upright whatever its ancestors turn: its pivot goes where they take it, its axes stay
  // the view's (a wheel's numbers read the right way up at every angle).
  bool upright = false;

  std::optional<Image> image;
  std::optional<RawImage> raw_image;
  std::optional<Text> text;
  std::optional<Button> button;
  std::optional<ParticleBurst> particles;
  std::optional<Layout> layout;
  std::optional<Scroll> scroll;

  Controller& add_controller(std::unique_ptr<Controller> controller);
  template <class C>
  [[nodiscard]] C* get() const {
    for (const auto& c : controllers_) {
      if (auto* p = dynamic_cast<C*>(c.get())) return p;
    }
    return nullptr;
  }
  // The controller of type C that the scene gave this node; a node without one is a fault of
  // the scene, reported as a SceneError naming the node.
  template <class C>
  [[nodiscard]] C& controller() const {
    if (C* c = get<C>()) return *c;
    throw_missing_controller();
  }
  [[nodiscard]] const std::vector<std::unique_ptr<Controller>>& controllers() const { return controllers_; }

  // Starts a routine owned by this node; it dies when the node stops being shown.
  void start(Routine routine);
  // The same, and it also dies with the returned handle (a question's picture, replaced by the
  // next question's).
  Flow start_held(Routine routine);

  [[nodiscard]] Scene* scene() const { return scene_; }
  [[nodiscard]] NodeSpace space() const;
  // This node's space inside its parent's space (for walks that carry the parent's space down).
  [[nodiscard]] NodeSpace space_in(const NodeSpace& parent) const;
  // The rectangle as drawn, in view units (the bounds after scale and rotation).
  [[nodiscard]] Rect view_rect() const;

  // The scene description a template was made from (templates are cloned into tiles).
  std::shared_ptr<const nlohmann::json> template_spec;

  // Sizes the rectangle to the raw image's texture.
  void set_native_size();

 private:
  friend class Scene;
  [[noreturn]] void throw_missing_controller() const;
  void attach_scene(Scene* scene);
  void refresh_visibility();
  void notify_shown();
  void notify_hidden();
  void notify_destroyed();

  std::string name_;
  Node* parent_ = nullptr;
  Scene* scene_ = nullptr;
  std::vector<std::shared_ptr<Node>> children_;
  std::vector<std::unique_ptr<Controller>> controllers_;
  bool active_ = true;
  bool visible_ = false;
  bool is_root_ = false;
  bool destroying_ = false;
};

}  // namespace bv::engine
