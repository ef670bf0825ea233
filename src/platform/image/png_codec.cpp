#include "platform/image/png_codec.h"

#include <png.h>

#include "platform/image/picture_size.h"

namespace bv::platform::image {

bool is_png(std::span<const std::uint8_t> bytes) {
  return bytes.size() >= 8 && png_sig_cmp(bytes.data(), 0, 8) == 0;
}

CodecResult<engine::Bitmap> decode_png(std::span<const std::uint8_t> bytes) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_memory(&image, bytes.data(), bytes.size())) return {std::nullopt, image.message};
  if (auto refused = oversized(image.width, image.height)) {
    png_image_free(&image);
    return {std::nullopt, "PNG: " + *refused};
  }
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
  if (width <= 0 || height <= 0 || rgb.size() != static_cast<std::size_t>(width) * height * 3)
    return {std::nullopt, "the RGB picture's size does not match its pixels"};
  return write_png(width, height, PNG_FORMAT_RGB, rgb.data());
}

}  // namespace bv::platform::image
