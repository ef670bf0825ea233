/*
 * Fills the scene's render slot with a function that draws only when the grab wants a size, and
 * empties the slot again on destruction.
 */
#include "frontend/headless/capture_slot.h"

namespace bv::frontend::headless {

CaptureSlot::CaptureSlot(engine::Scene& scene, std::shared_ptr<platform::FrameGrab> grab, FrameDrawer draw) : scene_(scene) {
  if (!draw || !grab) return;
  scene_.render = [grab = std::move(grab), draw = std::move(draw)] {
    const auto size = grab->wanted();
    if (!size) return;
    grab->keep(draw(*size));
  };
}

CaptureSlot::~CaptureSlot() { scene_.render = nullptr; }

}  // namespace bv::frontend::headless
