#pragma once
// The share's screen capture in a headless run. Headless frames are drawn only when the share
// asks for one: then, after the frame's updates, the scene is drawn in memory and the lower-left
// square of that drawing kept. Holds the scene's render slot while it lives.
#include <functional>
#include <memory>
#include <optional>

#include "engine/bitmap.h"
#include "engine/scene.h"
#include "platform/share/screen_capture.h"

namespace bv::frontend::headless {

// Draws the scene as it stands into memory and gives the square of `size` pixels from its
// lower-left corner, the view drawn to cover it; none when it cannot.
using FrameDrawer = std::function<std::optional<platform::RgbPicture>(int size)>;

class CaptureSlot {
 public:
  // Without `draw` the slot stays empty and a capture gives nothing.
  CaptureSlot(engine::Scene& scene, std::shared_ptr<platform::FrameGrab> grab, FrameDrawer draw);
  ~CaptureSlot();
  CaptureSlot(const CaptureSlot&) = delete;
  CaptureSlot& operator=(const CaptureSlot&) = delete;

 private:
  engine::Scene& scene_;
};

}  // namespace bv::frontend::headless
