#include "platform/image/jpeg_codec.h"

#include <csetjmp>
#include <cstdio>
#include <string>

#include <jpeglib.h>

#include <optional>
#include <vector>

#include "platform/image/picture_shrink.h"
#include "platform/image/picture_size.h"

namespace bv::platform::image {

namespace {

// libjpeg reports errors by calling error_exit, which must not return: it jumps back to the
// decoder, whose own frame holds only plain C structures.
struct ErrorJump {
  jpeg_error_mgr manager;
  std::jmp_buf jump;
  char message[JMSG_LENGTH_MAX];
};

void jump_out(j_common_ptr info) {
  auto* e = reinterpret_cast<ErrorJump*>(info->err);
  (*info->err->format_message)(info, e->message);
  std::longjmp(e->jump, 1);
}

void stay_quiet(j_common_ptr, int) {}

// In a frame of its own, so that the decoder's frame keeps no C++ object across a jump.
bool refuse_oversized(const jpeg_decompress_struct& info, char (&message)[JMSG_LENGTH_MAX]) {
  const auto refused = oversized(info.image_width, info.image_height);
  if (refused) std::snprintf(message, sizeof message, "%s", refused->c_str());
  return refused.has_value();
}

// The largest of libjpeg's reductions (1/1 to 1/8) that keeps the picture at least `to`.
unsigned reduction(const jpeg_decompress_struct& info, FittedSize to) {
  unsigned denom = 8;
  while (denom > 1 && (info.image_width / denom < static_cast<unsigned>(to.width) || info.image_height / denom < static_cast<unsigned>(to.height)))
    denom /= 2;
  return denom;
}

// Decodes into `out` (already sized when it returns true); false with `message` filled. A picture
// larger than `max_side` (0: any size) is decoded reduced and shrunk row by row to fit it.
bool decode_into(const std::uint8_t* data, std::size_t size, int max_side, engine::Bitmap& out, std::vector<std::uint8_t>& row,
                 std::optional<PictureShrink>& shrink, char (&message)[JMSG_LENGTH_MAX]) {
  jpeg_decompress_struct info;
  ErrorJump error;
  info.err = jpeg_std_error(&error.manager);
  error.manager.error_exit = &jump_out;
  error.manager.emit_message = &stay_quiet;
  if (setjmp(error.jump)) {
    jpeg_destroy_decompress(&info);
    std::snprintf(message, sizeof message, "%s", error.message);
    return false;
  }
  jpeg_create_decompress(&info);
  jpeg_mem_src(&info, data, static_cast<unsigned long>(size));
  jpeg_read_header(&info, TRUE);
  if (refuse_oversized(info, message)) {
    jpeg_destroy_decompress(&info);
    return false;
  }
  info.out_color_space = JCS_EXT_RGBA;
  const FittedSize to = fitted_size(static_cast<int>(info.image_width), static_cast<int>(info.image_height), max_side);
  const bool fits = to.width == static_cast<int>(info.image_width) && to.height == static_cast<int>(info.image_height);
  if (!fits) {
    info.scale_num = 1;
    info.scale_denom = reduction(info, to);
  }
  jpeg_start_decompress(&info);
  if (!fits) {
    shrink.emplace(static_cast<int>(info.output_width), static_cast<int>(info.output_height), to);
    row.resize(static_cast<std::size_t>(info.output_width) * 4);
    while (info.output_scanline < info.output_height) {
      const int y = static_cast<int>(info.output_scanline);
      JSAMPROW line = row.data();
      jpeg_read_scanlines(&info, &line, 1);
      shrink->add_row(y, row.data(), 0, 1, static_cast<int>(info.output_width));
    }
    jpeg_finish_decompress(&info);
    jpeg_destroy_decompress(&info);
    return true;
  }
  out.width = static_cast<int>(info.output_width);
  out.height = static_cast<int>(info.output_height);
  out.rgba.resize(static_cast<std::size_t>(out.width) * static_cast<std::size_t>(out.height) * 4);
  out.opaque = true;
  while (info.output_scanline < info.output_height) {
    JSAMPROW row = out.rgba.data() + static_cast<std::size_t>(info.output_scanline) * static_cast<std::size_t>(out.width) * 4;
    jpeg_read_scanlines(&info, &row, 1);
  }
  jpeg_finish_decompress(&info);
  jpeg_destroy_decompress(&info);
  return true;
}

}  // namespace

bool is_jpeg(std::span<const std::uint8_t> bytes) {
  return bytes.size() >= 3 && bytes[0] == 0xFF && bytes[1] == 0xD8 && bytes[2] == 0xFF;
}

CodecResult<engine::Bitmap> decode_jpeg(std::span<const std::uint8_t> bytes, int max_side) {
  engine::Bitmap out;
  std::vector<std::uint8_t> row;
  std::optional<PictureShrink> shrink;
  char message[JMSG_LENGTH_MAX] = {};
  if (!decode_into(bytes.data(), bytes.size(), max_side, out, row, shrink, message)) return {std::nullopt, std::string("JPEG: ") + message};
  if (shrink) return {shrink->finish(true), {}, true};
  return {std::move(out), {}};
}

}  // namespace bv::platform::image
