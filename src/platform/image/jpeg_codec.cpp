#include "platform/image/jpeg_codec.h"

#include <csetjmp>
#include <cstdio>
#include <string>

#include <jpeglib.h>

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

// Decodes into `out` (already sized when it returns true); false with `message` filled.
bool decode_into(const std::uint8_t* data, std::size_t size, engine::Bitmap& out, char (&message)[JMSG_LENGTH_MAX]) {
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
  jpeg_start_decompress(&info);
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

CodecResult<engine::Bitmap> decode_jpeg(std::span<const std::uint8_t> bytes) {
  engine::Bitmap out;
  char message[JMSG_LENGTH_MAX] = {};
  if (!decode_into(bytes.data(), bytes.size(), out, message)) return {std::nullopt, std::string("JPEG: ") + message};
  return {std::move(out), {}};
}

}  // namespace bv::platform::image
