#include "frontend/sdl/presenting_slot.h"


namespace bv::frontend::sdl {

PresentingSlot::PresentingSlot(engine::Scene& scene, SDL_Renderer& renderer, SceneRenderer& drawer,
                               std::shared_ptr<platform::FrameGrab> grab, FrameNotes& notes, engine::Log& log,
                               std::filesystem::path fonts)
    : scene_(scene), renderer_(renderer), drawer_(drawer), grab_(std::move(grab)), notes_(notes), log_(log),
      view_(scene.view_size()), fonts_(std::move(fonts)) {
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
  SDL_RenderPresent(&renderer_);
  // The window may be smaller than the share's square: the frame just shown is drawn again in
  // memory at a size that covers it, so the picture is the same on every screen.
  if (grab) {
    if (!share_drawing_) share_drawing_ = std::make_unique<OffscreenRenderer>(OffscreenOptions{.fonts = fonts_}, log_);
    grab_->keep(share_drawing_->capture_square(scene_, *grab));
  }
}

}  // namespace bv::frontend::sdl
