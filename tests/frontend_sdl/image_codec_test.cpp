#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>

#include <jpeglib.h>
#include <png.h>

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
  const auto codec = platform::make_image_codec();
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
  EXPECT_FALSE(back.value->opaque) << "a file with an alpha channel may be transparent";
}

// A solid orange 16 x 8 JPEG, written by libjpeg's own compressor.
std::vector<std::uint8_t> orange_jpeg() {
  jpeg_compress_struct info;
  jpeg_error_mgr error;
  info.err = jpeg_std_error(&error);
  jpeg_create_compress(&info);
  unsigned char* out = nullptr;
  unsigned long size = 0;
  jpeg_mem_dest(&info, &out, &size);
  info.image_width = 16;
  info.image_height = 8;
  info.input_components = 3;
  info.in_color_space = JCS_RGB;
  jpeg_set_defaults(&info);
  jpeg_set_quality(&info, 95, TRUE);
  jpeg_start_compress(&info, TRUE);
  std::vector<unsigned char> row(16 * 3);
  for (std::size_t x = 0; x < 16; ++x) {
    row[x * 3] = 240;
    row[x * 3 + 1] = 120;
    row[x * 3 + 2] = 20;
  }
  while (info.next_scanline < info.image_height) {
    JSAMPROW r = row.data();
    jpeg_write_scanlines(&info, &r, 1);
  }
  jpeg_finish_compress(&info);
  jpeg_destroy_compress(&info);
  std::vector<std::uint8_t> bytes(out, out + size);
  std::free(out);
  return bytes;
}

TEST(ImageCodec, DecodesJpeg) {
  const std::vector<std::uint8_t> bytes = orange_jpeg();

  const auto decoded = platform::make_image_codec()->decode(bytes);
  ASSERT_TRUE(decoded) << decoded.error;
  EXPECT_EQ(decoded.value->width, 16);
  EXPECT_EQ(decoded.value->height, 8);
  EXPECT_TRUE(near(pixel(*decoded.value, 7, 4), {240, 120, 20, 255}, 12)) << describe(pixel(*decoded.value, 7, 4));
}

// A 2 x 2 PNG without an alpha channel, written by libpng.
std::vector<std::uint8_t> rgb_png() {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  image.width = image.height = 2;
  image.format = PNG_FORMAT_RGB;
  const std::uint8_t pixels[12] = {255, 0, 0, 0, 255, 0, 0, 0, 255, 9, 9, 9};
  png_alloc_size_t size = 0;
  png_image_write_to_memory(&image, nullptr, &size, 0, pixels, 0, nullptr);
  std::vector<std::uint8_t> bytes(size);
  png_image_write_to_memory(&image, bytes.data(), &size, 0, pixels, 0, nullptr);
  return bytes;
}

TEST(ImageCodec, PicturesWithoutAlphaAreMarkedOpaque) {
  const auto codec = platform::make_image_codec();
  const auto png = codec->decode(rgb_png());
  ASSERT_TRUE(png) << png.error;
  EXPECT_TRUE(png.value->opaque);
  EXPECT_TRUE(near(pixel(*png.value, 1, 1), {9, 9, 9, 255}, 0));
  const auto jpeg = codec->decode(orange_jpeg());
  ASSERT_TRUE(jpeg) << jpeg.error;
  EXPECT_TRUE(jpeg.value->opaque);
}

TEST(ImageCodec, RefusesWhatIsNotAPicture) {
  const auto codec = platform::make_image_codec();
  const std::vector<std::uint8_t> empty;
  const std::vector<std::uint8_t> text{'h', 'e', 'l', 'l', 'o'};
  const std::vector<std::uint8_t> cut_png{0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n', 0, 0, 0, 13};
  const std::vector<std::uint8_t> jpeg = orange_jpeg();
  const std::vector<std::uint8_t> cut_jpeg(jpeg.begin(), jpeg.begin() + 40);
  for (const auto* bytes : {&empty, &text, &cut_png, &cut_jpeg}) {
    const auto r = codec->decode(*bytes);
    EXPECT_FALSE(r);
    EXPECT_FALSE(r.error.empty());
  }
}

TEST(ImageCodec, RefusesToEncodeABitmapWhoseSizeLies) {
  const auto codec = platform::make_image_codec();
  engine::Bitmap short_pixels{4, 4, std::vector<std::uint8_t>(4 * 4 * 4 - 1)};
  engine::Bitmap empty{0, 0, {}};
  EXPECT_FALSE(codec->encode_png(short_pixels));
  EXPECT_FALSE(codec->encode_png(empty));
}

}  // namespace
}  // namespace bv::test
