#pragma once
// Reading and making small bitmaps in tests.
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include <unistd.h>

#include "engine/bitmap.h"
#include "engine/math.h"

namespace bv::test {

// The pixel at column x, row y (rows top to bottom).
inline engine::Color pixel(const engine::Bitmap& b, int x, int y) {
  const std::size_t i = (static_cast<std::size_t>(y) * b.width + x) * 4;
  return {b.rgba[i], b.rgba[i + 1], b.rgba[i + 2], b.rgba[i + 3]};
}

inline void set_pixel(engine::Bitmap& b, int x, int y, engine::Color c) {
  const std::size_t i = (static_cast<std::size_t>(y) * b.width + x) * 4;
  b.rgba[i] = c.r;
  b.rgba[i + 1] = c.g;
  b.rgba[i + 2] = c.b;
  b.rgba[i + 3] = c.a;
}

inline engine::Bitmap filled(int w, int h, engine::Color c) {
  engine::Bitmap b{w, h, std::vector<std::uint8_t>(static_cast<std::size_t>(w) * h * 4)};
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) set_pixel(b, x, y, c);
  return b;
}

// True when every channel is within `tolerance` (filtering blurs edges a little).
inline bool near(engine::Color a, engine::Color b, int tolerance = 8) {
  auto d = [](int x, int y) { return x > y ? x - y : y - x; };
  return d(a.r, b.r) <= tolerance && d(a.g, b.g) <= tolerance && d(a.b, b.b) <= tolerance && d(a.a, b.a) <= tolerance;
}

inline std::string describe(engine::Color c) {
  std::string out = "(";
  out.append(std::to_string(c.r)).append(",").append(std::to_string(c.g)).append(",").append(std::to_string(c.b));
  return out.append(",").append(std::to_string(c.a)).append(")");
}

// A fresh empty folder below the test temporary folder.
inline std::filesystem::path fresh_dir(const std::string& name) {
  const auto dir = std::filesystem::temp_directory_path() / ("bv_sdl_" + name + "_" + std::to_string(::getpid()));
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  return dir;
}

}  // namespace bv::test
