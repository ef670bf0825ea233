#include "frontend/sdl/presenting_slot.h"

#include "frontend/sdl/frame_read.h"

namespace bv::frontend::sdl {

PresentingSlot::PresentingSlot(engine::Scene& scene, SDL_Renderer& renderer, SceneRenderer& drawer,
                               std::shared_ptr<platform::FrameGrab> grab, FrameNotes& notes, engine::Log& log)
    : scene_(scene), renderer_(renderer), drawer_(drawer), grab_(std::move(grab)), notes_(notes), log_(log),
      view_(scene.view_size()) {
  scene_.render = [this] { present(); };
}

void PresentingSlot::present() {
  notes_.drew = drawer_.collect(scene_, view_);
  drawer_.set_fitted_ahead(nullptr);  // what the first frame did not take is not needed
  const std::optional<int> grab = grab_ ? grab_->wanted() : std::nullopt;
  if (!notes_.drew && !notes_.redraw && !grab) return;
  notes_.redraw = false;
  notes_.drew = true;
  SDL_SetRenderDrawColor(&renderer_, 0, 0, 0, 255);
  SDL_RenderClear(&renderer_);
  drawer_.submit();
  // What is read is what is presented next: the back buffer is undefined once presented.
  if (grab) grab_->keep(read_lower_left(renderer_, *grab, log_));
  SDL_RenderPresent(&renderer_);
}

}  // namespace bv::frontend::sdl
