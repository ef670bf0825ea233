#pragma once
// Keyboard focus: which button of the shown screen the keys act on, and the ring drawn around it.
//
// The buttons a key can reach are those a finger could press now: shown, interactable, not at
// zero scale and on top at their centre, so a pop-up's dim keeps the focus inside the pop-up.
// A button of a list that is scrolled out of its view counts while the view itself is on top;
// focusing it scrolls it in. They are taken in reading order: rows from the top (centres less
// than half a button's height apart share a row), each row from the left; a list's buttons sit
// where the list does.
//
// Keys (engine/key_names.h): Tab and Right go to the next button, Shift-Tab and Left to the
// previous one (both wrap); Up and Down to the nearest button of the row above or below; Enter
// and Space press the focused one. Any other key presses the first reachable button that lists
// it among its `keys`, wherever the focus is. The first key shows the ring (on the first button
// when none has it); a press of the pointer hides it again.
//
// A focused button that stops being reachable (hidden, or covered by a pop-up) hands the focus
// to the first reachable one of what is shown now, and gets it back when it is reachable again
// (the pop-up closed).
#include <memory>
#include <string_view>
#include <vector>

namespace bv::engine {

class Node;

// The reachable buttons below `root`, in reading order.
[[nodiscard]] std::vector<Node*> focus_order(Node& root);

class Focus {
 public:
  // Acts on one key (a name of engine/key_names.h). True when it moved the focus or pressed.
  bool key(Node& root, std::string_view name);
  // Once a frame, after layouts: moves the focus off a button that is no longer reachable.
  void settle(Node& root);
  // The pointer was pressed: the ring goes until the next key.
  void hide_ring() { showing_ = false; }

  // The focused button while the ring shows, else null.
  [[nodiscard]] Node* ring() const;
  [[nodiscard]] Node* focused() const { return focused_.lock().get(); }

 private:
  void focus(Node* n);
  void move(Node& root, int step, bool show_only);
  void move_row(Node& root, int rows);

  std::weak_ptr<Node> focused_;
  std::weak_ptr<Node> covered_;  // focused until a pop-up covered it
  bool showing_ = false;
};

}  // namespace bv::engine
