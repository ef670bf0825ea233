/*
 * Sorts SDL events into the pointer, wheel, key and back queues of the scene's input, converting
 * positions to view units on the way. Nothing is acted on here: the scene gets queued input, and
 * the caller gets the return value and the redraw flag. Clicks, wheel turns and touches arrive in
 * different units, so each takes its own path to the view.
 */
#include "frontend/sdl/event_feed.h"

#include "frontend/sdl/key_name.h"
#include "frontend/sdl/pointer_map.h"

namespace bv::frontend::sdl {

bool EventFeed::handle(const SDL_Event& e, bool& redraw) {
  switch (e.type) {
    case SDL_QUIT: return false;
    case SDL_WINDOWEVENT:
      redraw = true;  // exposed, resized, restored: the next frame draws in full
      return e.window.event != SDL_WINDOWEVENT_CLOSE;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
      // Touches arrive as finger events; SDL's copies of them as mouse events are skipped.
      if (e.button.which != SDL_TOUCH_MOUSEID && e.button.button == SDL_BUTTON_LEFT) {
        pointer(e.type == SDL_MOUSEBUTTONDOWN ? engine::PointerPhase::down : engine::PointerPhase::up,
                logical_to_view({static_cast<float>(e.button.x), static_cast<float>(e.button.y)}, view_));
      }
      return true;
    case SDL_MOUSEMOTION:
      // Motion counts only while the left button is held, so the scene gets drags but no hovering.
      if (e.motion.which != SDL_TOUCH_MOUSEID && (e.motion.state & SDL_BUTTON_LMASK)) {
        pointer(engine::PointerPhase::move,
                logical_to_view({static_cast<float>(e.motion.x), static_cast<float>(e.motion.y)}, view_));
      }
      return true;
    case SDL_MOUSEWHEEL:
      if (e.wheel.which != SDL_TOUCH_MOUSEID) wheel(e.wheel);
      return true;
    case SDL_FINGERDOWN:
    case SDL_FINGERUP:
    case SDL_FINGERMOTION: {
      const auto phase = e.type == SDL_FINGERDOWN ? engine::PointerPhase::down
                         : e.type == SDL_FINGERUP ? engine::PointerPhase::up
                                                  : engine::PointerPhase::move;
      // SDL gives finger positions as fractions from 0 to 1, not as units, hence the separate
      // mapping.
      pointer(phase, finger_to_view({e.tfinger.x, e.tfinger.y}, view_));
      return true;
    }
    case SDL_KEYDOWN:
      if (const auto name = key_name(e.key)) scene_.input().queue_key(*name);
      return true;
    case SDL_KEYUP:
      // Back is queued on release. The press of Escape queues nothing, since key_name has no name
      // for it.
      if (e.key.keysym.sym == SDLK_ESCAPE || e.key.keysym.sym == SDLK_AC_BACK) scene_.input().queue_back_key_release();
      return true;
    default: return true;
  }
}

void EventFeed::wheel(const SDL_MouseWheelEvent& w) {
  // A flipped wheel reports the opposite sign, so its -1 is turned back into 1 notch.
  const float notches = w.direction == SDL_MOUSEWHEEL_FLIPPED ? -w.preciseY : w.preciseY;
  if (notches == 0) return;  // a sideways turn
  // Unlike clicks, SDL hands the wheel's position over in window units, not logical ones.
  float x = 0, y = 0;
  SDL_RenderWindowToLogical(&renderer_, w.mouseX, w.mouseY, &x, &y);
  scene_.input().queue_wheel(logical_to_view({x, y}, view_), notches);
}

}  // namespace bv::frontend::sdl
