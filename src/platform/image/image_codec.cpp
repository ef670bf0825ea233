/*
 * Picks the decoder by the leading bytes and checks a bitmap before it is encoded; the work itself
 * is done by the PNG and JPEG codecs.
 */
#include "platform/image/image_codec.h"

#include "platform/image/jpeg_codec.h"
#include "platform/image/png_codec.h"

namespace bv::platform {

namespace {

class FileImageCodec final : public ImageCodec {
 public:
  // Zero turns shrinking off; sides over kMaxPictureSide are still refused by the decoders.
  CodecResult<engine::Bitmap> decode(std::span<const std::uint8_t> bytes) const override { return decode_fitting(bytes, 0); }

  CodecResult<engine::Bitmap> decode_fitting(std::span<const std::uint8_t> bytes, int max_side) const override {
    if (bytes.empty()) return {std::nullopt, "no bytes"};
    if (image::is_png(bytes)) return image::decode_png(bytes, max_side);
    if (image::is_jpeg(bytes)) return image::decode_jpeg(bytes, max_side);
    return {std::nullopt, "neither PNG nor JPEG"};
  }

  CodecResult<std::vector<std::uint8_t>> encode_png(const engine::Bitmap& bitmap) const override {
    if (bitmap.width <= 0 || bitmap.height <= 0) return {std::nullopt, "empty bitmap"};
    // The PNG writer gets only a pointer, so a short buffer would be read past its end: 2 x 3
    // pixels need 24 bytes.
    if (bitmap.rgba.size() != static_cast<std::size_t>(bitmap.width) * static_cast<std::size_t>(bitmap.height) * 4)
      return {std::nullopt, "bitmap size mismatch"};
    return image::encode_png(bitmap);
  }
};

}  // namespace

std::unique_ptr<ImageCodec> make_image_codec() { return std::make_unique<FileImageCodec>(); }

}  // namespace bv::platform
