/*
 * Checks the image codec with pictures made in memory, so no sample files are needed. The helpers
 * write PNG and JPEG bytes with libpng and libjpeg directly, which keeps the decoder from being
 * tested just against the project's own encoder. Some helpers then damage the bytes or change the
 * size in the header. The tests cover exact round trips, opacity, refusal of bad or oversized
 * input, and shrinking while decoding.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>

#include <jpeglib.h>
#include <png.h>

#include "frontend_sdl/pixels.h"
#include "platform/image/image_codec.h"

namespace bv::test {
namespace {

// The alphas 255, 128, 0 and 40 catch a codec that multiplies colour by alpha or drops the colour
// of clear pixels: blue at alpha 0 has to come back as blue. The two pixels not set stay clear
// black.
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
  // Also guards the memcmp below, which reads the first four bytes.
  ASSERT_GT(png.value->size(), 8u);
  EXPECT_EQ(0, std::memcmp(png.value->data(), "\x89PNG", 4));
  const auto back = codec->decode(*png.value);
  ASSERT_TRUE(back) << back.error;
  EXPECT_EQ(back.value->width, 3);
  EXPECT_EQ(back.value->height, 2);
  EXPECT_EQ(back.value->rgba, original.rgba);
  EXPECT_FALSE(back.value->opaque) << "a file with an alpha channel may be transparent";
}

// A solid orange JPEG (16 x 8 unless said), written by libjpeg's own compressor.
std::vector<std::uint8_t> orange_jpeg(unsigned width = 16, unsigned height = 8) {
  jpeg_compress_struct info;
  jpeg_error_mgr error;
  // Must be set before jpeg_create_compress, which already reports its errors through it.
  info.err = jpeg_std_error(&error);
  jpeg_create_compress(&info);
  unsigned char* out = nullptr;
  unsigned long size = 0;
  // With a null buffer and size 0 libjpeg allocates the memory itself and leaves it to the caller
  // to free.
  jpeg_mem_dest(&info, &out, &size);
  info.image_width = width;
  info.image_height = height;
  // The component count and colour space must be set before jpeg_set_defaults, which chooses its
  // settings from the colour space.
  info.input_components = 3;
  info.in_color_space = JCS_RGB;
  jpeg_set_defaults(&info);
  jpeg_set_quality(&info, 95, TRUE);
  jpeg_start_compress(&info, TRUE);
  // One row serves for the whole picture, as all its lines are alike.
  std::vector<unsigned char> row(width * 3);
  for (std::size_t x = 0; x < width; ++x) {
    row[x * 3] = 240;
    row[x * 3 + 1] = 120;
    row[x * 3 + 2] = 20;
  }
  // jpeg_write_scanlines moves next_scanline on, which is what ends the loop.
  while (info.next_scanline < info.image_height) {
    JSAMPROW r = row.data();
    jpeg_write_scanlines(&info, &r, 1);
  }
  jpeg_finish_compress(&info);
  jpeg_destroy_compress(&info);
  // Valid only after jpeg_finish_compress, which flushes the data and sets out and size.
  // Destroying the compressor does not free this buffer.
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
  // JPEG is lossy, so each channel may be off by up to 12. The PNG checks demand exact values.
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
  // With no buffer this call just works out the size. The second call writes the bytes.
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
  // The full signature and the length of the first chunk, then nothing: it is recognisable as a
  // PNG but ends before the header.
  const std::vector<std::uint8_t> cut_png{0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n', 0, 0, 0, 13};
  const std::vector<std::uint8_t> jpeg = orange_jpeg();
  // Forty bytes keep JPEG's start marker but end among the tables, before any picture data.
  const std::vector<std::uint8_t> cut_jpeg(jpeg.begin(), jpeg.begin() + 40);
  for (const auto* bytes : {&empty, &text, &cut_png, &cut_jpeg}) {
    const auto r = codec->decode(*bytes);
    EXPECT_FALSE(r);
    EXPECT_FALSE(r.error.empty());
  }
}

// PNG's chunk checksum (CRC-32, reflected, polynomial 0xEDB88320).
std::uint32_t crc32_of(const std::uint8_t* data, std::size_t size) {
  std::uint32_t crc = 0xFFFFFFFFu;
  for (std::size_t i = 0; i < size; ++i) {
    crc ^= data[i];
    // 0 - (crc & 1) is all ones when the low bit is set and zero otherwise, so the polynomial is
    // applied just when a 1 is shifted out.
    for (int bit = 0; bit < 8; ++bit) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
  }
  return ~crc;
}

// The bytes with the size in the picture's header replaced: PNG's IHDR (its CRC made anew),
// JPEG's start-of-frame marker. The files stay a few hundred bytes long.
std::vector<std::uint8_t> claiming(std::vector<std::uint8_t> bytes, std::uint32_t width, std::uint32_t height) {
  const auto put32 = [&](std::size_t at, std::uint32_t v) {
    // Highest byte first, as PNG stores numbers: 60000 is written as 00 00 EA 60.
    for (int i = 0; i < 4; ++i) bytes[at + i] = static_cast<std::uint8_t>(v >> (24 - 8 * i));
  };
  if (bytes[0] == 0x89) {  // 8-byte signature, IHDR length and type, then width and height
    put32(16, width);
    put32(20, height);
    // The checksum covers the chunk type and its 13 data bytes, 17 from offset 12, and is stored
    // right behind them at 29. It must be made after both sizes are in place, or the decoder could
    // refuse the file for its checksum instead of its size.
    put32(29, crc32_of(bytes.data() + 12, 17));
    return bytes;
  }
  // Starts behind the two-byte start marker. The bound keeps bytes[i + 8], the last one written,
  // inside the file.
  for (std::size_t i = 2; i + 9 < bytes.size(); ++i) {
    if (bytes[i] == 0xFF && bytes[i + 1] == 0xC0) {  // FF C0, length, precision, height, width
      // Two bytes each, height first: 65000 becomes FD E8. Sizes above 65535 would lose their
      // upper bits.
      bytes[i + 5] = static_cast<std::uint8_t>(height >> 8);
      bytes[i + 6] = static_cast<std::uint8_t>(height);
      bytes[i + 7] = static_cast<std::uint8_t>(width >> 8);
      bytes[i + 8] = static_cast<std::uint8_t>(width);
      return bytes;
    }
  }
  ADD_FAILURE() << "no start-of-frame marker";
  return bytes;
}

// Two cases exceed the limit on both sides and two by a single pixel on one side, so width and
// height must each be checked. The error has to repeat the size claimed in the header.
TEST(ImageCodec, RefusesPicturesLargerThan4096BeforeAllocatingTheirPixels) {
  const auto codec = platform::make_image_codec();
  const struct {
    std::vector<std::uint8_t> bytes;
    const char* kind;
    std::uint32_t width, height;
  } cases[] = {
      {claiming(rgb_png(), 60000, 60000), "PNG", 60000, 60000},  // 14 GB of pixels, if believed
      {claiming(rgb_png(), 4097, 1), "PNG", 4097, 1},
      {claiming(orange_jpeg(), 65000, 65000), "JPEG", 65000, 65000},
      {claiming(orange_jpeg(), 16, 4097), "JPEG", 16, 4097},
  };
  for (const auto& c : cases) {
    ASSERT_LT(c.bytes.size(), 1000u);
    const auto r = codec->decode(c.bytes);
    EXPECT_FALSE(r);
    EXPECT_EQ(r.error, std::string(c.kind) + ": picture of " + std::to_string(c.width) + " x " + std::to_string(c.height) +
                           " is larger than 4096 x 4096");
  }
  // At the limit a picture still decodes.
  engine::Bitmap wide = filled(4096, 1, {1, 2, 3, 255});
  // The limit is inclusive: 4096 passes where 4097 is refused above.
  const auto png = codec->encode_png(wide);
  ASSERT_TRUE(png) << png.error;
  const auto back = codec->decode(*png.value);
  ASSERT_TRUE(back) << back.error;
  EXPECT_EQ(back.value->width, 4096);
}

// An RGBA PNG of `b`, Adam7-interlaced or not, written with libpng's full interface.
std::vector<std::uint8_t> png_of(const engine::Bitmap& b, bool interlaced) {
  std::vector<std::uint8_t> out;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  // The callback captures nothing, as libpng takes a plain function pointer. It reaches the output
  // vector through the pointer handed over beside it.
  png_set_write_fn(
      png, &out,
      [](png_structp p, png_bytep data, png_size_t n) {
        auto* bytes = static_cast<std::vector<std::uint8_t>*>(png_get_io_ptr(p));
        bytes->insert(bytes->end(), data, data + n);
      },
      nullptr);
  png_set_IHDR(png, info, static_cast<png_uint_32>(b.width), static_cast<png_uint_32>(b.height), 8, PNG_COLOR_TYPE_RGB_ALPHA,
               interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  std::vector<png_bytep> rows(static_cast<std::size_t>(b.height));
  // The rows point into the bitmap's own pixels, so it must outlive the write. The cast is needed
  // because libpng takes non-const rows, though writing without transforms leaves them unchanged.
  for (int y = 0; y < b.height; ++y) rows[static_cast<std::size_t>(y)] = const_cast<png_bytep>(&b.rgba[static_cast<std::size_t>(y) * b.width * 4]);
  png_set_rows(png, info, rows.data());
  png_write_png(png, info, PNG_TRANSFORM_IDENTITY, nullptr);
  png_destroy_write_struct(&png, &info);
  return out;
}

// Left half red, right half half-clear blue, top row of the right half fully clear green.
engine::Bitmap halves(int width, int height) {
  engine::Bitmap b = filled(width, height, {255, 0, 0, 255});
  // At 4096 x 1024 the clear green part is rows 0 to 127, which become rows 0 to 15 at an eighth
  // of the size.
  for (int y = 0; y < height; ++y)
    for (int x = width / 2; x < width; ++x) set_pixel(b, x, y, y < height / 8 ? engine::Color{0, 255, 0, 0} : engine::Color{0, 0, 255, 128});
  return b;
}

// A 65 KB PNG of 4096 x 4096 decoded to 64 MB, and twenty such tiles took the game to 1.3 GB.
TEST(ImageCodec, APictureLargerThanItIsShownIsShrunkToFitWhileDecoded) {
  const auto codec = platform::make_image_codec();
  // Adam7 spreads the pixels over seven passes, so an interlaced picture cannot be shrunk from
  // finished rows as they arrive. Both kinds must give the same result.
  for (const bool interlaced : {false, true}) {
    const auto png = png_of(halves(4096, 1024), interlaced);
    const auto fitted = codec->decode_fitting(png, 512);
    ASSERT_TRUE(fitted) << fitted.error;
    EXPECT_TRUE(fitted.shrunk);
    EXPECT_EQ(fitted.value->width, 512) << "the longer side fits";
    EXPECT_EQ(fitted.value->height, 128) << "the aspect is kept";
    EXPECT_FALSE(fitted.value->opaque);
    EXPECT_EQ(pixel(*fitted.value, 100, 60), (engine::Color{255, 0, 0, 255})) << interlaced;
    EXPECT_EQ(pixel(*fitted.value, 400, 60), (engine::Color{0, 0, 255, 128})) << interlaced;
    // Row 3 comes from about row 24 of the source, within the clear part.
    EXPECT_EQ(pixel(*fitted.value, 400, 3).a, 0) << "clear pixels lend no colour";
  }
  // One box half clear green, half opaque red: red, at half alpha.
  engine::Bitmap mixed = filled(2, 1, {255, 0, 0, 255});
  // The alpha is the mean of 255 and 0, rounded to 128. Colour is weighted by alpha: a plain mean
  // would mix the hidden green into the red.
  set_pixel(mixed, 1, 0, {0, 255, 0, 0});
  const auto one = codec->decode_fitting(png_of(mixed, false), 1);
  ASSERT_TRUE(one) << one.error;
  EXPECT_EQ(pixel(*one.value, 0, 0), (engine::Color{255, 0, 0, 128}));

  const auto small = codec->decode_fitting(png_of(halves(64, 32), false), 512);
  ASSERT_TRUE(small) << small.error;
  EXPECT_FALSE(small.shrunk);
  EXPECT_EQ(small.value->width, 64) << "a picture that fits keeps its size";
}

// 4000 x 1000 fitted to 300 gives a height of 1000 * 300 / 4000 = 75. A limit of 0 means no
// shrinking, so the same file then keeps its width of 4000.
TEST(ImageCodec, ALargeJpegIsDecodedReducedAndShrunkToFit) {
  const auto codec = platform::make_image_codec();
  const auto jpeg = orange_jpeg(4000, 1000);
  const auto fitted = codec->decode_fitting(jpeg, 300);
  ASSERT_TRUE(fitted) << fitted.error;
  EXPECT_TRUE(fitted.shrunk);
  EXPECT_EQ(fitted.value->width, 300);
  EXPECT_EQ(fitted.value->height, 75);
  EXPECT_TRUE(fitted.value->opaque);
  EXPECT_TRUE(near(pixel(*fitted.value, 150, 40), {240, 120, 20, 255}, 12)) << describe(pixel(*fitted.value, 150, 40));
  const auto whole = codec->decode_fitting(jpeg, 0);
  ASSERT_TRUE(whole) << whole.error;
  EXPECT_EQ(whole.value->width, 4000);
}

TEST(ImageCodec, RefusesToEncodeABitmapWhoseSizeLies) {
  const auto codec = platform::make_image_codec();
  // 63 bytes where 4 x 4 RGBA pixels need 64. The encoder must compare the two before it reads, or
  // it would run past the end. The 0 x 0 bitmap agrees with its size but is refused too.
  engine::Bitmap short_pixels{4, 4, std::vector<std::uint8_t>(4 * 4 * 4 - 1)};
  engine::Bitmap empty{0, 0, {}};
  EXPECT_FALSE(codec->encode_png(short_pixels));
  EXPECT_FALSE(codec->encode_png(empty));
}

}  // namespace
}  // namespace bv::test
