#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstring>

#include "frontend_sdl/pixels.h"
#include "platform/image/image_codec.h"

namespace bv::test {
namespace {

engine::Bitmap four_colours() {
  engine::Bitmap b = filled(3, 2, {0, 0, 0, 0});
  set_pixel(b, 0, 0, {255, 0, 0, 255});
  set_pixel(b, 1, 0, {0, 255, 0, 128});
  set_pixel(b, 2, 0, {0, 0, 255, 0});
  set_pixel(b, 0, 1, {10, 20, 30, 40});
  return b;
}

TEST(ImageCodec, PngRoundTripKeepsEveryPixelAndAlpha) {
  const auto codec = platform::make_sdl_image_codec();
  const engine::Bitmap original = four_colours();
  const auto png = codec->encode_png(original);
  ASSERT_TRUE(png) << png.error;
  ASSERT_GT(png.value->size(), 8u);
  EXPECT_EQ(0, std::memcmp(png.value->data(), "\x89PNG", 4));
  const auto back = codec->decode(*png.value);
  ASSERT_TRUE(back) << back.error;
  EXPECT_EQ(back.value->width, 3);
  EXPECT_EQ(back.value->height, 2);
  EXPECT_EQ(back.value->rgba, original.rgba);
}

TEST(ImageCodec, DecodesJpeg) {
  // A JPEG made by SDL_image's own writer from a solid orange picture.
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 16, 8, 32, SDL_PIXELFORMAT_RGBA32);
  ASSERT_NE(s, nullptr);
  SDL_FillRect(s, nullptr, SDL_MapRGBA(s->format, 240, 120, 20, 255));
  const auto file = fresh_dir("jpeg") / "orange.jpg";
  ASSERT_EQ(IMG_SaveJPG(s, file.string().c_str(), 95), 0) << IMG_GetError();
  SDL_FreeSurface(s);
  std::FILE* f = std::fopen(file.string().c_str(), "rb");
  ASSERT_NE(f, nullptr);
  std::vector<std::uint8_t> bytes(4096);
  bytes.resize(std::fread(bytes.data(), 1, bytes.size(), f));
  std::fclose(f);

  const auto decoded = platform::make_sdl_image_codec()->decode(bytes);
  ASSERT_TRUE(decoded) << decoded.error;
  EXPECT_EQ(decoded.value->width, 16);
  EXPECT_EQ(decoded.value->height, 8);
  EXPECT_TRUE(near(pixel(*decoded.value, 7, 4), {240, 120, 20, 255}, 12)) << describe(pixel(*decoded.value, 7, 4));
}

TEST(ImageCodec, RefusesWhatIsNotAPicture) {
  const auto codec = platform::make_sdl_image_codec();
  const std::vector<std::uint8_t> empty;
  const std::vector<std::uint8_t> text{'h', 'e', 'l', 'l', 'o'};
  const std::vector<std::uint8_t> cut_png{0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n', 0, 0, 0, 13};
  for (const auto* bytes : {&empty, &text, &cut_png}) {
    const auto r = codec->decode(*bytes);
    EXPECT_FALSE(r);
    EXPECT_FALSE(r.error.empty());
  }
}

TEST(ImageCodec, RefusesToEncodeABitmapWhoseSizeLies) {
  const auto codec = platform::make_sdl_image_codec();
  engine::Bitmap short_pixels{4, 4, std::vector<std::uint8_t>(4 * 4 * 4 - 1)};
  engine::Bitmap empty{0, 0, {}};
  EXPECT_FALSE(codec->encode_png(short_pixels));
  EXPECT_FALSE(codec->encode_png(empty));
}

}  // namespace
}  // namespace bv::test
