/*
 * Drains queued events in order into key focus, wheel scrolling and a press, move, release cycle.
 * pressed_ and drag_ carry that cycle between events through weak pointers, so a node destroyed
 * midway gets neither click nor scroll.
 */
#include "engine/input.h"

#include <cmath>

#include "engine/node.h"
#include "engine/scroll.h"

namespace bv::engine {

void Input::handle(Node& root) {
  while (!events_.empty()) {
    const Queued q = std::move(events_.front());
    // Popped before dispatch; input queued by a click handler is still handled in this call.
    events_.pop_front();
    if (q.kind == Kind::back) {
      back_released_ = true;
    } else if (q.kind == Kind::key) {
      focus_.key(root, q.key);
    } else if (q.kind == Kind::wheel) {
      wheel(root, q.pointer.position, q.notches);
    } else {
      pointer_ = q.pointer.position;
      switch (q.pointer.phase) {
        case PointerPhase::down: press(root, pointer_); break;
        case PointerPhase::move: move(pointer_); break;
        case PointerPhase::up: release(root, pointer_); break;
      }
    }
  }
}

void Input::let_go() {
  if (auto old = pressed_.lock(); old && old->button) old->button->pressed = false;
  pressed_.reset();
}

void Input::press(Node& root, Vec2 at) {
  let_go();
  focus_.hide_ring();
  const Hit hit = hit_at(root, at);
  if (hit.button) {
    pressed_ = hit.button->weak_from_this();
    hit.button->button->pressed = true;
  }
  drag_ = {};
  if (hit.viewport) drag_ = {hit.viewport->weak_from_this(), at, at, false};
}

void Input::move(Vec2 at) {
  const auto viewport = drag_.viewport.lock();
  if (!viewport || !viewport->visible() || !viewport->scroll) return;
  if (!drag_.moving) {
    // A travel of exactly 12 is still a click; at 13 the drag starts and, as last still equals
    // start, scrolls the whole 13.
    if (std::fabs(at.y - drag_.start.y) <= kDragThreshold) return;
    drag_.moving = true;
    let_go();  // a drag is not a click
  }
  // The pointer's travel in the viewport's own units, so that the content stays under it.
  Affine to_local;
  // A viewport at zero scale has no inverse; last stays put, so a later move makes up the travel.
  if (!viewport->space().to_view.invert(to_local)) return;
  scroll_by(*viewport, to_local.apply(at).y - to_local.apply(drag_.last).y);
  drag_.last = at;
}

void Input::release(Node& root, Vec2 at) {
  const bool dragged = drag_.moving;
  drag_ = {};
  const auto pressed = pressed_.lock();
  // Done before on_click, so the handler finds the button no longer pressed.
  let_go();
  if (dragged || !pressed || !pressed->button) return;
  if (hit_test(root, at) == pressed.get() && pressed->button->interactable) pressed->button->on_click.invoke();
}

void Input::wheel(Node& root, Vec2 at, float notches) {
  if (Node* viewport = hit_at(root, at).viewport) scroll_by(*viewport, -notches * viewport->scroll->wheel_step);
}

}  // namespace bv::engine
