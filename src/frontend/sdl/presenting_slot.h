#pragma once
// The scene's render slot while a window shows it: draws and presents only frames that differ
// from the last one shown (or need a full redraw). A frame the share asks for is drawn again in
// memory, large enough to cover the share's square, whatever the window's size. Shared by the
// desktop window and the web page.
#include <SDL.h>

#include <filesystem>
#include <memory>

#include "engine/log.h"
#include "engine/scene.h"
#include "frontend/sdl/offscreen.h"
#include "frontend/sdl/scene_renderer.h"
#include "platform/share/screen_capture.h"

namespace bv::frontend::sdl {

// What the render slot and the loop tell each other about a frame.
struct FrameNotes {
  bool redraw = true;      // the window needs a full redraw whatever changed
  bool drew = false;       // the last frame showed something new
  bool log_times = false;  // log how long each drawn frame took
};

class PresentingSlot {
 public:
  // Everything given must outlive the slot; `grab` may be null. `fonts` is the folder the
  // share's drawing reads its fonts from.
  PresentingSlot(engine::Scene& scene, SDL_Renderer& renderer, SceneRenderer& drawer,
                 std::shared_ptr<platform::FrameGrab> grab, FrameNotes& notes, engine::Log& log,
                 std::filesystem::path fonts);
  // Gives the scene's render slot back, whichever way the loop ends.
  ~PresentingSlot() { scene_.render = nullptr; }
  PresentingSlot(const PresentingSlot&) = delete;
  PresentingSlot& operator=(const PresentingSlot&) = delete;

 private:
  void present();

  engine::Scene& scene_;
  SDL_Renderer& renderer_;
  SceneRenderer& drawer_;
  std::shared_ptr<platform::FrameGrab> grab_;
  FrameNotes& notes_;
  engine::Log& log_;
  engine::Vec2 view_;
  std::filesystem::path fonts_;
  std::unique_ptr<OffscreenRenderer> share_drawing_;  // made at the first share
};

}  // namespace bv::frontend::sdl
