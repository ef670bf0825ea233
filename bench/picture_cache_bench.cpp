// A cached 256 x 256 picture shown by the picture service: one frame of a scene whose tile asks
// Download::GetImage for a stored identifier (file read, decode, hand-over to the widget), beside
// a bare decode of the same PNG bytes with the game's codec (libpng), the baseline of the ratio.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <stdexcept>

#include "catalogue/cache_file_name.h"
#include "catalogue/download.h"
#include "engine/node.h"
#include "engine/scene.h"
#include "platform/files/data_folders.h"
#include "platform/image/image_codec.h"
#include "session/session.h"

namespace {

namespace fs = std::filesystem;
using namespace bv;

constexpr const char* kIdentifier = "MainBenchmark";

// A picture that compresses like an illustration: smooth gradients with a little grain.
std::vector<std::uint8_t> picture_png() {
  engine::Bitmap b{256, 256, std::vector<std::uint8_t>(256 * 256 * 4), true};
  std::uint32_t grain = 12345;
  for (int y = 0; y < 256; ++y) {
    for (int x = 0; x < 256; ++x) {
      grain = grain * 1103515245u + 12345u;
      const int noise = static_cast<int>((grain >> 16) & 7u);
      std::uint8_t* p = &b.rgba[static_cast<std::size_t>(y * 256 + x) * 4];
      p[0] = static_cast<std::uint8_t>(x ^ noise);
      p[1] = static_cast<std::uint8_t>(y + noise);
      p[2] = static_cast<std::uint8_t>(((x * y) >> 8) + noise);
      p[3] = 255;
    }
  }
  auto png = platform::make_image_codec()->encode_png(b);
  if (!png) throw std::runtime_error(png.error);
  return std::move(*png.value);
}

struct DataFolder {
  fs::path root;
  DataFolder() {
    std::string pattern = (fs::temp_directory_path() / "bv-picture-bench-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
    root = pattern;
  }
  ~DataFolder() {
    std::error_code ec;
    fs::remove_all(root, ec);
  }
};

// Asks for its picture every frame, as a tile does when it is shown.
class AskEveryFrame final : public engine::Controller {
 public:
  void on_frame() override { Download::GetImage(scene(), node().weak_from_this(), kIdentifier, "http://127.0.0.1:9/unused.png"); }
};

void BM_DecodePngBaseline(benchmark::State& state) {
  const std::vector<std::uint8_t> bytes = picture_png();
  const auto codec = platform::make_image_codec();
  for (auto _ : state) {
    auto decoded = codec->decode(bytes);
    benchmark::DoNotOptimize(decoded);
  }
  state.counters["png_bytes"] = static_cast<double>(bytes.size());
}

void BM_FrameShowingCachedPicture(benchmark::State& state) {
  DataFolder folder;
  const std::vector<std::uint8_t> bytes = picture_png();
  const fs::path file = catalogue::cache_file(folder.root, kIdentifier);
  fs::create_directories(file.parent_path());
  std::ofstream(file, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));

  engine::Log log;
  log.set_stderr_level(engine::LogLevel::error);
  engine::Scene scene(log, [](std::string_view) { return engine::Texture{}; });
  scene.services().put<platform::DataFolders>(std::make_shared<platform::DataFolders>(platform::DataFolders{folder.root, folder.root / "cache"}));
  auto managers = engine::Node::make("Managers");
  managers->add_controller(std::make_unique<Download>());
  scene.root().add(managers);
  auto tile = engine::Node::make("tile");
  tile->raw_image.emplace();
  tile->add_controller(std::make_unique<AskEveryFrame>());
  scene.root().add(tile);

  scene.frame(1.0 / 60.0);
  if (!tile->raw_image->texture || tile->raw_image->texture->width != 256) {
    state.SkipWithError("the cached picture was not shown in the frame");
    return;
  }
  for (auto _ : state) scene.frame(1.0 / 60.0);
}

}  // namespace

BENCHMARK(BM_DecodePngBaseline)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FrameShowingCachedPicture)->Unit(benchmark::kMicrosecond);
BENCHMARK_MAIN();
