#pragma once
// Hands SDL's events to a scene as its input: the mouse (left button), the wheel, touches and
// the back key (Escape, or a device's back key) and the keys that move the focus and press
// (sdl/key_name.h). Shared by the desktop window and the web page.
#include <SDL.h>

#include "engine/scene.h"

namespace bv::frontend::sdl {

class EventFeed {
 public:
  // The renderer has the scene's view as its logical size.
  EventFeed(engine::Scene& scene, SDL_Renderer& renderer) : scene_(scene), renderer_(renderer), view_(scene.view_size()) {}

  // Hands one event to the scene; false when the window is to close. Sets `redraw` when the
  // window was exposed, resized or restored.
  bool handle(const SDL_Event& e, bool& redraw);

 private:
  void pointer(engine::PointerPhase phase, engine::Vec2 at) { scene_.input().queue_pointer(phase, at); }
  void wheel(const SDL_MouseWheelEvent& w);

  engine::Scene& scene_;
  SDL_Renderer& renderer_;
  engine::Vec2 view_;
};

}  // namespace bv::frontend::sdl
