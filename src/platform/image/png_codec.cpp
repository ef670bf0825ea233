/*
 * Decodes PNG bytes to RGBA and encodes RGBA or RGB pixels to PNG. decode_png reads the header
 * through libpng's simplified interface, refuses oversized pictures, then reads the whole picture
 * in one go or, when it must shrink, drops that read and has decode_png_shrunk parse the bytes
 * again with the row-level interface. There read_rows feeds PictureShrink one row at a time, and a
 * libpng error jumps back to its setjmp with the text kept in RowReader. Both encoders end in
 * write_png.
 */
#include "platform/image/png_codec.h"

#include <png.h>

#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <new>

#include "platform/image/picture_shrink.h"
#include "platform/image/picture_size.h"

namespace bv::platform::image {

namespace {

// What libpng's callbacks reach while a large picture is read row by row. Plain C data only:
// an error jumps back over the frame that reads.
struct RowReader {
  const std::uint8_t* data;
  std::size_t size;
  // Offset of the next unread byte; it stays at or below size, so size - at in read_bytes cannot
  // wrap.
  std::size_t at;
  char message[200];
};

void read_bytes(png_structp png, png_bytep out, png_size_t length) {
  auto* reader = static_cast<RowReader*>(png_get_io_ptr(png));
  if (length > reader->size - reader->at) png_error(png, "the picture ends early");
  std::memcpy(out, reader->data + reader->at, length);
  reader->at += length;
}

// Must not return to libpng, so it jumps to the setjmp in read_rows. The text is copied first, cut
// to 199 characters, because png is destroyed there.
void on_error(png_structp png, png_const_charp message) {
  auto* reader = static_cast<RowReader*>(png_get_error_ptr(png));
  std::snprintf(reader->message, sizeof reader->message, "%s", message);
  png_longjmp(png, 1);
}

void on_warning(png_structp, png_const_charp) {}

// Reads every row into `shrink`, pass by pass for an interlaced picture (each pixel lands in its
// box once). `row` must hold a full row of RGBA. False with the reader's message on an error.
bool read_rows(RowReader& reader, PictureShrink& shrink, std::uint8_t* row, bool& opaque) {
  png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &reader, &on_error, &on_warning);
  if (png == nullptr) return false;
  png_infop info = png_create_info_struct(png);
  if (info == nullptr || setjmp(png_jmpbuf(png))) {
    png_destroy_read_struct(&png, &info, nullptr);
    return false;
  }
  png_set_read_fn(png, &reader, &read_bytes);
  png_read_info(png, info);
  const png_uint_32 width = png_get_image_width(png, info);
  const png_uint_32 height = png_get_image_height(png, info);
  const int colour = png_get_color_type(png, info);
  // Asked before png_read_update_info, after which info describes the transformed rows, and those
  // have alpha.
  opaque = (colour & PNG_COLOR_MASK_ALPHA) == 0 && png_get_valid(png, info, PNG_INFO_tRNS) == 0;
  // These transforms bring palette, grey, 16-bit and tRNS pictures to 8-bit RGBA, the 4 bytes per
  // pixel that `row` is sized for; the 0xff alpha is added only where there is none.
  png_set_expand(png);
  png_set_strip_16(png);
  png_set_gray_to_rgb(png);
  png_set_add_alpha(png, 0xff, PNG_FILLER_AFTER);
  png_read_update_info(png, info);
  const bool interlaced = png_get_interlace_type(png, info) == PNG_INTERLACE_ADAM7;
  for (int pass = 0; pass < (interlaced ? 7 : 1); ++pass) {
    const png_uint_32 cols = interlaced ? PNG_PASS_COLS(width, pass) : width;
    const png_uint_32 rows = interlaced ? PNG_PASS_ROWS(height, pass) : height;
    // A narrow picture can lack a pass: at width 4, pass 1, which starts at column 4, has no rows
    // in the data, so reading one would take a later pass's row.
    if (cols == 0) continue;
    for (png_uint_32 r = 0; r < rows; ++r) {
      png_read_row(png, row, nullptr);
      // Pass rows arrive packed, so their place is worked out here: in pass 1, pixels 0 and 1
      // belong to columns 4 and 12.
      const png_uint_32 y = interlaced ? PNG_ROW_FROM_PASS_ROW(r, pass) : r;
      const int x0 = interlaced ? static_cast<int>(PNG_PASS_START_COL(pass)) : 0;
      const int step = interlaced ? 1 << PNG_PASS_COL_SHIFT(pass) : 1;
      shrink.add_row(static_cast<int>(y), row, x0, step, static_cast<int>(cols));
    }
  }
  png_destroy_read_struct(&png, &info, nullptr);
  return true;
}

CodecResult<engine::Bitmap> decode_png_shrunk(std::span<const std::uint8_t> bytes, int width, int height, FittedSize to) {
  // The C++ objects live in this frame, not in read_rows, so an error's jump skips no destructor.
  RowReader reader{bytes.data(), bytes.size(), 0, {}};
  PictureShrink shrink(width, height, to);
  std::vector<std::uint8_t> row(static_cast<std::size_t>(width) * 4);
  bool opaque = false;
  if (!read_rows(reader, shrink, row.data(), opaque)) return {std::nullopt, std::string("PNG: ") + reader.message};
  return {shrink.finish(opaque), {}, true};
}

}  // namespace

bool is_png(std::span<const std::uint8_t> bytes) {
  return bytes.size() >= 8 && png_sig_cmp(bytes.data(), 0, 8) == 0;
}

CodecResult<engine::Bitmap> decode_png(std::span<const std::uint8_t> bytes, int max_side) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_memory(&image, bytes.data(), bytes.size())) return {std::nullopt, image.message};
  if (auto refused = oversized(image.width, image.height)) {
    png_image_free(&image);
    return {std::nullopt, "PNG: " + *refused};
  }
  const int width = static_cast<int>(image.width);
  const int height = static_cast<int>(image.height);
  if (const FittedSize to = fitted_size(width, height, max_side); to.width != width || to.height != height) {
    png_image_free(&image);
    return decode_png_shrunk(bytes, width, height, to);
  }
  // Must be read before format is overwritten with RGBA, which carries the alpha flag itself.
  const bool opaque = (image.format & PNG_FORMAT_FLAG_ALPHA) == 0;  // no alpha channel, no transparent colour
  image.format = PNG_FORMAT_RGBA;
  engine::Bitmap out{static_cast<int>(image.width), static_cast<int>(image.height), {}, opaque};
  out.rgba.resize(PNG_IMAGE_SIZE(image));
  if (!png_image_finish_read(&image, nullptr, out.rgba.data(), 0, nullptr)) {
    const std::string message = image.message;
    png_image_free(&image);
    return {std::nullopt, message};
  }
  return {std::move(out), {}};
}

namespace {

CodecResult<std::vector<std::uint8_t>> write_png(int width, int height, png_uint_32 format, const std::uint8_t* pixels) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  image.width = static_cast<png_uint_32>(width);
  image.height = static_cast<png_uint_32>(height);
  image.format = format;
  png_alloc_size_t size = 0;
  // With a null buffer libpng only reports the size needed; the second call writes and sets size
  // to the bytes used. Row stride 0 means tightly packed rows.
  if (!png_image_write_to_memory(&image, nullptr, &size, 0, pixels, 0, nullptr)) return {std::nullopt, image.message};
  std::vector<std::uint8_t> bytes(size);
  if (!png_image_write_to_memory(&image, bytes.data(), &size, 0, pixels, 0, nullptr)) return {std::nullopt, image.message};
  bytes.resize(size);
  return {std::move(bytes), {}};
}

}  // namespace

CodecResult<std::vector<std::uint8_t>> encode_png(const engine::Bitmap& bitmap) {
  return write_png(bitmap.width, bitmap.height, PNG_FORMAT_RGBA, bitmap.rgba.data());
}

CodecResult<std::vector<std::uint8_t>> encode_png_rgb(int width, int height, std::span<const std::uint8_t> rgb) {
  // Signs are tested before the cast to size_t, where a negative width would become huge. A 2 x 3
  // picture needs 18 bytes.
  if (width <= 0 || height <= 0 || rgb.size() != static_cast<std::size_t>(width) * height * 3)
    return {std::nullopt, "the RGB picture's size does not match its pixels"};
  return write_png(width, height, PNG_FORMAT_RGB, rgb.data());
}

}  // namespace bv::platform::image
