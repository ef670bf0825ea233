// Compares a shared picture with a capture of the window it was taken from:
//   png_match SHARED.png WINDOW.png
// The shared picture must be 1024 × 1024 RGB; its lower-left corner is the window's. Prints the
// sizes, how many pixels were compared and how many differ (by more than 2 in a channel), and
// exits 1 when any differ or the part beyond the window is not black.
#include <cstdio>
#include <cstdlib>

#include "platform/files/file_bytes.h"
#include "platform/image/image_codec.h"

using namespace bv;

namespace {

std::optional<engine::Bitmap> load(const char* file) {
  const auto bytes = platform::read_file_bytes(file);
  if (!bytes) return std::nullopt;
  auto decoded = platform::make_image_codec()->decode(*bytes);
  return decoded.value;
}

const std::uint8_t* at(const engine::Bitmap& b, int x, int y) { return &b.rgba[(static_cast<std::size_t>(y) * b.width + x) * 4]; }

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: png_match SHARED.png WINDOW.png\n");
    return 2;
  }
  const auto bytes = platform::read_file_bytes(argv[1]);
  const auto shared = load(argv[1]);
  const auto window = load(argv[2]);
  if (!bytes || bytes->size() < 26 || !shared || !window) {
    std::fprintf(stderr, "png_match: cannot read the pictures\n");
    return 2;
  }
  const bool rgb = (*bytes)[25] == 2;
  std::printf("shared %d x %d %s, window %d x %d\n", shared->width, shared->height, rgb ? "RGB" : "not RGB", window->width,
              window->height);
  if (shared->width != 1024 || shared->height != 1024 || !rgb) return 1;
  long compared = 0, differing = 0, not_black = 0;
  for (int y = 0; y < 1024; ++y) {
    const int wy = window->height - 1024 + y;  // the window's row at the shared row y
    for (int x = 0; x < 1024; ++x) {
      const std::uint8_t* s = at(*shared, x, y);
      if (wy < 0 || x >= window->width) {
        not_black += (s[0] | s[1] | s[2]) != 0;
        continue;
      }
      const std::uint8_t* w = at(*window, x, wy);
      ++compared;
      for (int c = 0; c < 3; ++c)
        if (std::abs(s[c] - w[c]) > 2) {
          ++differing;
          break;
        }
    }
  }
  std::printf("compared %ld pixels, %ld differ; %ld not black beyond the window\n", compared, differing, not_black);
  return differing == 0 && not_black == 0 ? 0 : 1;
}
