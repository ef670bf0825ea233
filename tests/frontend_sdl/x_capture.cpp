// Reads a window's pixels from the X display ($DISPLAY), saves them as PNG and prints what it saw:
//   x_capture WINDOW_ID OUT.png [X,Y ...]
// prints "size : W H", "colours : N" (distinct colours) and "at X,Y : R G B" for each point.
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <array>
#include <cstdio>
#include <fstream>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "platform/image/image_codec.h"

using namespace bv;

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: x_capture WINDOW_ID OUT.png [X,Y ...]\n");
    return 2;
  }
  // XCloseDisplay is not called when the pointer is null, so the failed open below needs no
  // cleanup.
  std::unique_ptr<Display, int (*)(Display*)> display(XOpenDisplay(nullptr), XCloseDisplay);
  if (!display) {
    std::fprintf(stderr, "x_capture : no display\n");
    return 1;
  }
  // Base 0 takes the id in decimal or as hex with a 0x prefix, so 0x20 and 32 name the same
  // window.
  const Window window = std::stoul(argv[1], nullptr, 0);
  XWindowAttributes attributes{};
  if (!XGetWindowAttributes(display.get(), window, &attributes)) return 1;
  XImage* raw = XGetImage(display.get(), window, 0, 0, attributes.width, attributes.height, AllPlanes, ZPixmap);
  if (!raw) {
    std::fprintf(stderr, "x_capture : XGetImage failed\n");
    return 1;
  }
  // XDestroyImage is a macro, so it is wrapped.
  auto destroy = [](XImage* i) { XDestroyImage(i); };
  // Declared after display, so it is destroyed first, while the connection is still open.
  std::unique_ptr<XImage, decltype(destroy)> image(raw, destroy);
  engine::Bitmap bitmap{image->width, image->height, std::vector<std::uint8_t>(static_cast<std::size_t>(image->width) * image->height * 4)};
  std::set<unsigned long> colours;
  // Splits a pixel into red, green and blue. The fixed shifts fit a visual with eight bits a
  // channel and red on top: 0xF08C14 gives 240, 140, 20.
  auto rgb = [&](int x, int y) {
    const unsigned long p = XGetPixel(image.get(), x, y);
    return std::array<int, 3>{static_cast<int>((p & image->red_mask) >> 16), static_cast<int>((p & image->green_mask) >> 8),
                              static_cast<int>(p & image->blue_mask)};
  };
  for (int y = 0; y < image->height; ++y) {
    for (int x = 0; x < image->width; ++x) {
      colours.insert(XGetPixel(image.get(), x, y));
      const auto c = rgb(x, y);
      // Rows follow each other without padding, four bytes a pixel: in a window 640 wide, point
      // (3, 2) starts at byte (2 * 640 + 3) * 4 = 5132.
      std::uint8_t* px = &bitmap.rgba[(static_cast<std::size_t>(y) * image->width + x) * 4];
      // Alpha is written as opaque for each pixel, whatever the spare bits of the X pixel hold.
      px[0] = static_cast<std::uint8_t>(c[0]), px[1] = static_cast<std::uint8_t>(c[1]), px[2] = static_cast<std::uint8_t>(c[2]), px[3] = 255;
    }
  }
  const auto png = platform::make_image_codec()->encode_png(bitmap);
  if (!png) return 1;
  std::ofstream(argv[2], std::ios::binary).write(reinterpret_cast<const char*>(png.value->data()), static_cast<std::streamsize>(png.value->size()));
  std::printf("size : %d %d\ncolours : %zu\n", image->width, image->height, colours.size());
  for (int i = 3; i < argc; ++i) {
    int x = 0, y = 0;
    // The last valid point is (width - 1, height - 1). Malformed text is reported as outside too,
    // and neither case changes the exit code.
    if (std::sscanf(argv[i], "%d,%d", &x, &y) != 2 || x < 0 || y < 0 || x >= image->width || y >= image->height) {
      std::printf("at %s : outside\n", argv[i]);
      continue;
    }
    const auto c = rgb(x, y);
    std::printf("at %d,%d : %d %d %d\n", x, y, c[0], c[1], c[2]);
  }
  return 0;
}
