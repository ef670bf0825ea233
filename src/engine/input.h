#pragma once
// Pointer and back-key input. Front ends queue events; the scene hands them out at the start of
// a frame: a press and a release on the same interactable button clicks it.
#include <deque>
#include <memory>

#include "engine/math.h"

namespace bv::engine {

class Node;

enum class PointerPhase { down, move, up };

struct PointerEvent {
  PointerPhase phase;
  Vec2 position;  // view units, y up
};

class Input {
 public:
  void queue_pointer(PointerPhase phase, Vec2 position) { events_.push_back({false, {phase, position}}); }
  void queue_back_key_release() { events_.push_back({true, {}}); }
  [[nodiscard]] bool has_events() const { return !events_.empty(); }

  // The last pointer position (where the player touched).
  [[nodiscard]] Vec2 pointer() const { return pointer_; }
  // True in the frame in which the back key was released.
  [[nodiscard]] bool back_released() const { return back_released_; }

 private:
  friend class Scene;
  struct Queued {
    bool back;
    PointerEvent pointer;
  };
  std::deque<Queued> events_;
  Vec2 pointer_{};
  bool back_released_ = false;
  std::weak_ptr<Node> pressed_;
};

// The topmost interactable button under a point, or null (a button that is hidden, at zero
// scale, not interactable, or covered by another picture cannot be pressed).
Node* hit_test(Node& root, Vec2 point);

}  // namespace bv::engine
