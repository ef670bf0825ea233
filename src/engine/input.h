#pragma once
// Pointer, wheel, key and back-key input (keys: engine/focus.h). Front ends queue events; the scene hands them out at the
// start of a frame: a press and a release on the same interactable button clicks it. A press
// inside a viewport (engine/scroll.h) that then moves more than kDragThreshold up or down drags
// the content with the pointer instead, and the pressed button is let go without a click.
#include <deque>
#include <memory>
#include <string>

#include "engine/focus.h"
#include "engine/hit_test.h"
#include "engine/math.h"

namespace bv::engine {

class Node;

enum class PointerPhase { down, move, up };

struct PointerEvent {
  PointerPhase phase;
  Vec2 position;  // view units, y up
};

// How far (view units) a press must move up or down before it drags its viewport.
inline constexpr float kDragThreshold = 12;

class Input {
 public:
  void queue_pointer(PointerPhase phase, Vec2 position) { events_.push_back({Kind::pointer, {phase, position}, 0, {}}); }
  // The mouse wheel turned by `notches` with the pointer at `position`: positive away from the
  // player (shows what is further up), as SDL counts; fractions come from smooth wheels. The
  // topmost viewport under the point scrolls by notches x its wheel step.
  void queue_wheel(Vec2 position, float notches) { events_.push_back({Kind::wheel, {PointerPhase::move, position}, notches, {}}); }
  void queue_back_key_release() { events_.push_back({Kind::back, {}, 0, {}}); }
  // A key pressed (a name of engine/key_names.h): moves the focus or presses a button.
  void queue_key(std::string name) { events_.push_back({Kind::key, {}, 0, std::move(name)}); }
  [[nodiscard]] bool has_events() const { return !events_.empty(); }

  // The last pointer position (where the player touched).
  [[nodiscard]] Vec2 pointer() const { return pointer_; }
  // True in the frame in which the back key was released.
  [[nodiscard]] bool back_released() const { return back_released_; }

  [[nodiscard]] Focus& focus() { return focus_; }
  [[nodiscard]] const Focus& focus() const { return focus_; }

 private:
  friend class Scene;
  enum class Kind { pointer, wheel, back, key };
  struct Queued {
    Kind kind;
    PointerEvent pointer;
    float notches = 0;
    std::string key;
  };
  // The viewport a press landed in, while the press lasts.
  struct Drag {
    std::weak_ptr<Node> viewport;
    Vec2 start, last;
    bool moving = false;  // past the threshold: the content follows the pointer
  };

  void handle(Node& root);
  void press(Node& root, Vec2 at);
  void move(Vec2 at);
  void release(Node& root, Vec2 at);
  void wheel(Node& root, Vec2 at, float notches);
  void let_go();

  std::deque<Queued> events_;
  Vec2 pointer_{};
  bool back_released_ = false;
  std::weak_ptr<Node> pressed_;
  Drag drag_;
  Focus focus_;
};

}  // namespace bv::engine
