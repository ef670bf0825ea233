#pragma once
// Game logic attached to a node. The engine calls, in this order over a node's life:
//   on_create      the first time the node is shown in the hierarchy (or at scene load if it is)
//   on_show        each time it becomes shown in the hierarchy (parent first, then children)
//   on_first_frame once, before the first on_frame after it was first shown
//   on_frame       each frame while shown
//   on_after_frame each frame while shown, after every on_frame, routine and tween of the frame
//   on_hide        each time it stops being shown (children last to first, then the parent)
//   on_destroy     when the node is destroyed (after on_hide if it was shown); the controller
//                  itself is deleted right after
#include <string>

namespace bv::engine {

class Node;
class Scene;
class Fields;

class Controller {
 public:
  virtual ~Controller() = default;
  Controller() = default;
  Controller(const Controller&) = delete;
  Controller& operator=(const Controller&) = delete;

  // Reads the values and node references set in the scene file.
  virtual void bind(Fields& /*fields*/) {}

  virtual void on_create() {}
  virtual void on_show() {}
  virtual void on_first_frame() {}
  virtual void on_frame() {}
  virtual void on_after_frame() {}
  virtual void on_hide() {}
  virtual void on_destroy() {}

  [[nodiscard]] Node& node() const { return *node_; }
  [[nodiscard]] Scene& scene() const;

 private:
  friend class Node;
  friend class Scene;
  Node* node_ = nullptr;
  bool created_ = false;
  bool shown_ = false;
  bool first_frame_done_ = false;
};

}  // namespace bv::engine
