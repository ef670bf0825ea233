/*
 * Checks how a resource path without an extension becomes a texture read from a folder, and which
 * paths are turned away. Path rules are tested on their own first, then through the loader and the
 * probe, which take a root folder and a log and return a callable. The sprite tests mostly share a
 * fixture that lays out a temporary folder and collects the warnings logged, so both the result
 * and the complaint can be compared. The last test reads a sprite from the source tree instead.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "platform/files/resource_path.h"
#include "platform/files/sprite_files.h"
#include "frontend_sdl/pixels.h"
#include "platform/image/image_codec.h"

namespace bv::test {
namespace {

using platform::is_safe_resource_path;
using platform::sprite_files;

struct PathCase {
  const char* path;
  bool safe;
};

TEST(ResourcePath, AcceptsOnlyPlainRelativeNames) {
  // The length is given because a plain C string would end at the zero byte and test just "a". For
  // the same reason this case cannot go in the table, which holds C strings.
  const std::string nul("a\0b", 3);
  // Dots inside a name are fine, as in "c..d"; a whole segment of "." or ".." is not. Backslashes
  // and drive letters are refused too, although they are ordinary characters in a POSIX file name.
  const PathCase cases[] = {
      {"Button/play", true}, {"ui/background", true}, {"a", true}, {"a.b/c..d", true},
      {"", false},           {"/etc/passwd", false},  {"../secret", false}, {"a/../../secret", false},
      {"a/..", false},       {"./a", false},          {"a//b", false},      {"a/", false},
      {"a\\..\\b", false},   {"C:/x", false},         {"..", false},
  };
  for (const auto& c : cases) EXPECT_EQ(is_safe_resource_path(c.path), c.safe) << c.path;
  EXPECT_FALSE(is_safe_resource_path(nul));
}

// `root` lies one level below `dir`, which leaves room for real files just outside the sprite
// folder. It is built from `dir`, so the two must stay declared in this order.
struct SpriteFolder {
  std::filesystem::path dir = fresh_dir("sprites");
  std::filesystem::path root = dir / "sprites";
  engine::Log log;
  std::vector<std::string> warnings;

  SpriteFolder() {
    std::filesystem::create_directories(root / "Button");
    // Raising the stderr level keeps expected warnings out of the test output; the observer still
    // receives them.
    log.set_stderr_level(engine::LogLevel::error);
    // The observer captures `this`, so the fixture has to stay where it was built: a copied or
    // moved one would leave the log writing to the old object.
    log.add_observer([this](engine::LogLevel level, std::string_view line) {
      if (level == engine::LogLevel::warning) warnings.emplace_back(line);
    });
  }
  void write_png(const std::filesystem::path& file, const engine::Bitmap& b) {
    const auto png = platform::make_image_codec()->encode_png(b);
    // Binary mode keeps the PNG bytes as they are on platforms that translate line ends.
    std::ofstream(file, std::ios::binary).write(reinterpret_cast<const char*>(png.value->data()), png.value->size());
  }
};

TEST(SpriteFiles, ReadsThePngOfAResourcePath) {
  SpriteFolder f;
  engine::Bitmap b = filled(2, 3, {10, 20, 30, 255});
  // A partly transparent pixel shows that colours come back unscaled by alpha: multiplied by
  // 60/255, its red of 200 would be about 47.
  set_pixel(b, 1, 2, {200, 100, 50, 60});
  f.write_png(f.root / "Button" / "play.png", b);
  const auto texture = sprite_files(f.root, f.log)("Button/play");
  ASSERT_NE(texture, nullptr);
  EXPECT_EQ(texture->width, 2);
  EXPECT_EQ(texture->height, 3);
  EXPECT_EQ(texture->rgba, b.rgba);
  EXPECT_TRUE(f.warnings.empty());
}

TEST(SpriteFiles, AJpegStandsInWhenThereIsNoPng) {
  SpriteFolder f;
  const auto jpeg = std::filesystem::path(BV_SOURCE_ROOT) / "assets" / "sprites" / "ui" / "background.jpg";
  std::filesystem::copy_file(jpeg, f.root / "Button" / "back.jpg");
  const auto load = sprite_files(f.root, f.log);
  const auto texture = load("Button/back");
  ASSERT_NE(texture, nullptr);
  // The JPEG is 720 wide and the PNG written below is 2 wide, so the width tells which file was
  // read.
  EXPECT_EQ(texture->width, 720);
  EXPECT_TRUE(texture->opaque);
  EXPECT_TRUE(platform::sprite_file_probe(f.root, f.log)("Button/back"));
  // The PNG appears after the same loader has already read the JPEG, so the loader has to look at
  // the folder again on each call.
  f.write_png(f.root / "Button" / "back.png", filled(2, 3, {10, 20, 30, 255}));
  EXPECT_EQ(load("Button/back")->width, 2) << "the PNG comes first";
  EXPECT_TRUE(f.warnings.empty());
}

TEST(SpriteFiles, MissingRefusedOrBrokenSpritesGiveNullAndOneWarningEach) {
  SpriteFolder f;
  // A real picture just outside the root: escaping paths must not reach it.
  f.write_png(f.dir / "secret.png", filled(1, 1, {1, 2, 3, 255}));
  std::ofstream(f.root / "Button" / "broken.png") << "not a picture";
  const auto load = sprite_files(f.root, f.log);
  const char* paths[] = {"Button/none", "../secret", "Button/../../secret", "/" /* absolute */, "Button/broken"};
  for (const char* p : paths) {
    // Cleared for each path, so every failure has to log its own single warning.
    f.warnings.clear();
    EXPECT_EQ(load(p), nullptr) << p;
    ASSERT_EQ(f.warnings.size(), 1u) << p;
    EXPECT_NE(f.warnings[0].find(" : "), std::string::npos) << f.warnings[0];
  }
  // This absolute path, with .png added, names a picture that exists. A null here comes from
  // refusing the path, not from a missing file.
  const std::string absolute = (f.dir / "secret").string();
  EXPECT_EQ(load(absolute), nullptr);
}

TEST(SpriteFiles, TheProbeFindsNestedPngsAndJpegsAndLogsMissingOrRefusedPathsOnce) {
  SpriteFolder f;
  std::filesystem::create_directories(f.root / "main_screen" / "title");
  f.write_png(f.root / "main_screen" / "title" / "A.png", filled(1, 1, {1, 2, 3, 255}));
  std::filesystem::copy_file(std::filesystem::path(BV_SOURCE_ROOT) / "assets" / "sprites" / "ui" / "background.jpg",
                             f.root / "Button" / "back.jpg");
  f.write_png(f.dir / "secret.png", filled(1, 1, {1, 2, 3, 255}));
  const auto probe = platform::sprite_file_probe(f.root, f.log);
  struct Case {
    const char* path;
    bool found;
  };
  // The probe takes the same names as the loader: a folder is not a sprite, and a name that
  // already ends in .png is not found.
  const Case cases[] = {{"main_screen/title/A", true}, {"Button/back", true},        {"Button/none", false},
                        {"main_screen/title", false},  {"main_screen/title/A.png", false}, {"../secret", false},
                        {"Button/../../secret", false}};
  for (const auto& c : cases) {
    f.warnings.clear();
    EXPECT_EQ(probe(c.path), c.found) << c.path;
    EXPECT_EQ(f.warnings.size(), c.found ? 0u : 1u) << c.path;
  }
}

TEST(SpriteFiles, TheShippedSpritesLoad) {
  engine::Log log;
  const auto load = sprite_files(std::filesystem::path(BV_SOURCE_ROOT) / "assets" / "sprites", log);
  const auto texture = load("Button/play");
  ASSERT_NE(texture, nullptr);
  EXPECT_GT(texture->width, 0);
  // The cast comes first so that the whole product is computed in size_t: four bytes for each
  // pixel.
  EXPECT_EQ(texture->rgba.size(), static_cast<std::size_t>(texture->width) * texture->height * 4);
}

}  // namespace
}  // namespace bv::test
