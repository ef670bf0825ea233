#pragma once
// Renders a scene into memory with SDL's software renderer: screenshots and the share capture.
// Needs no display and no SDL video initialisation.
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "engine/bitmap.h"
#include "engine/log.h"
#include "engine/scene.h"
#include "platform/share/screen_capture.h"

namespace bv::frontend::sdl {

struct OffscreenOptions {
  std::filesystem::path fonts = std::filesystem::path(BV_SOURCE_ROOT) / "assets" / "fonts";
  int width = 0, height = 0;                      // 0: the scene's view size
  engine::Color background{0, 0, 0, 255};         // what shows where nothing is drawn
};

// Keeps its software renderer, textures and fonts between captures.
class OffscreenRenderer {
 public:
  OffscreenRenderer(OffscreenOptions options, engine::Log& log);
  ~OffscreenRenderer();
  OffscreenRenderer(const OffscreenRenderer&) = delete;
  OffscreenRenderer& operator=(const OffscreenRenderer&) = delete;

  // The scene as it stands (no frame is run), the whole view scaled to the capture size.
  // None when the renderer cannot be made (logged).
  [[nodiscard]] std::optional<engine::Bitmap> capture(engine::Scene& scene);
  // The square of `size` pixels from the lower-left corner of the whole view drawn just large
  // enough to cover it (as wide as the square for a portrait view): the share's picture, the
  // same whatever the window's size.
  [[nodiscard]] std::optional<platform::RgbPicture> capture_square(engine::Scene& scene, int size);

 private:
  std::optional<engine::Bitmap> draw(engine::Scene& scene, int width, int height);

  struct State;
  std::unique_ptr<State> state_;
};

// Encodes the bitmap as PNG into `file` (replacing it); false with a logged reason on failure.
bool save_png(const engine::Bitmap& bitmap, const std::filesystem::path& file, engine::Log& log);

}  // namespace bv::frontend::sdl
