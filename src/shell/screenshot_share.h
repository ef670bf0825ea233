#pragma once
// The screenshot share the Director runs when its Share hook is called: the share card is shown
// for exactly the frame of the capture, the lower-left 1024 × 1024 pixels of that frame are
// copied while it is drawn, and the PNG is encoded and written off the frame thread into the
// cache folder as <installer name>_img.png. Then the platform's share gets the picture, the
// subject "Brainvale" and the invitation with the store page.
#include <memory>

#include "engine/routine.h"
#include "engine/scene.h"
#include "platform/share/png_file_writer.h"

namespace bv {

class ScreenshotShare {
 public:
  static constexpr int kCaptureSize = 1024;
  static constexpr const char* kSubject = "Brainvale";
  static constexpr const char* kInvitation = "Download and enjoy this game. ";

  // The routine, started on the Director's node. A share asked for while the last one is still
  // being written is skipped (logged).
  engine::Routine TakeSSAndShare(engine::Scene& scene);

 private:
  platform::PngFileWriter writer_;
  std::shared_ptr<bool> writing_ = std::make_shared<bool>(false);
};

}  // namespace bv
