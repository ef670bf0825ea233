/*
 * Decodes and encodes pictures through SDL_image, with memory in place of files. decode wraps the
 * input bytes in a read-only stream, loads a surface from it, converts that to RGBA when needed
 * and copies the rows out tightly packed. encode_png goes the other way: it lays a surface over
 * the bitmap's own pixels and saves it to a custom stream whose callbacks append to a vector.
 * Streams and surfaces are held by owning pointers, so the error returns release them too.
 */
#include <SDL.h>
#include <SDL_image.h>

#include <cstring>
#include <limits>

#include "platform/image/image_codec.h"

namespace bv::platform {
namespace {

struct SurfaceDeleter {
  void operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }
};
using SurfacePtr = std::unique_ptr<SDL_Surface, SurfaceDeleter>;

struct RwDeleter {
  void operator()(SDL_RWops* rw) const { SDL_RWclose(rw); }
};
using RwPtr = std::unique_ptr<SDL_RWops, RwDeleter>;

// Loads the PNG and JPEG readers once for the whole process.
void ensure_image_library() {
  // The function-local static runs IMG_Init on the first call only, even when codecs are made on
  // several threads.
  static const int loaded = IMG_Init(IMG_INIT_PNG | IMG_INIT_JPG);
  (void)loaded;
}

// An SDL stream that appends what is written to a byte vector.
size_t write_to_vector(SDL_RWops* rw, const void* data, size_t size, size_t count) {
  auto* out = static_cast<std::vector<std::uint8_t>*>(rw->hidden.unknown.data1);
  const auto* bytes = static_cast<const std::uint8_t*>(data);
  out->insert(out->end(), bytes, bytes + size * count);
  return count;
}
Sint64 vector_size(SDL_RWops* rw) {
  return static_cast<Sint64>(static_cast<std::vector<std::uint8_t>*>(rw->hidden.unknown.data1)->size());
}
Sint64 vector_seek(SDL_RWops* rw, Sint64 offset, int whence) {
  // Only "where am I" is meaningful for an append-only stream.
  if (offset == 0 && (whence == RW_SEEK_CUR || whence == RW_SEEK_END)) return vector_size(rw);
  return -1;
}
size_t no_read(SDL_RWops*, void*, size_t, size_t) { return 0; }
// Frees the stream alone. The vector belongs to the caller, and encode_png has already moved it
// out when this runs after a successful save.
int close_vector(SDL_RWops* rw) {
  SDL_FreeRW(rw);
  return 0;
}

RwPtr vector_writer(std::vector<std::uint8_t>& out) {
  SDL_RWops* rw = SDL_AllocRW();
  if (!rw) return nullptr;
  rw->type = SDL_RWOPS_UNKNOWN;
  rw->size = vector_size;
  rw->seek = vector_seek;
  rw->read = no_read;
  rw->write = write_to_vector;
  rw->close = close_vector;
  // The stream keeps a bare pointer, so the vector has to outlive every write.
  rw->hidden.unknown.data1 = &out;
  return RwPtr(rw);
}

class SdlImageCodec final : public ImageCodec {
 public:
  SdlImageCodec() { ensure_image_library(); }

  CodecResult<engine::Bitmap> decode(std::span<const std::uint8_t> bytes) const override {
    if (bytes.empty()) return {std::nullopt, "no bytes"};
    // SDL_RWFromConstMem takes its size as an int, which a larger span would overflow.
    if (bytes.size() > static_cast<std::size_t>(std::numeric_limits<int>::max())) return {std::nullopt, "too large"};
    RwPtr rw(SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size())));
    if (!rw) return {std::nullopt, SDL_GetError()};
    // The 0 leaves closing to RwPtr; with 1 SDL_image would close the stream as well, and it would
    // be closed twice.
    SurfacePtr loaded(IMG_Load_RW(rw.get(), 0));
    if (!loaded) return {std::nullopt, IMG_GetError()};
    // Most pictures already decode to RGBA; only the others are converted.
    SurfacePtr converted;
    // RGBA32 names the byte order R, G, B, A on little- and big-endian machines alike, so the rows
    // can be copied as they are.
    if (loaded->format->format != SDL_PIXELFORMAT_RGBA32) {
      converted.reset(SDL_ConvertSurfaceFormat(loaded.get(), SDL_PIXELFORMAT_RGBA32, 0));
      if (!converted) return {std::nullopt, SDL_GetError()};
    }
    const SDL_Surface& rgba = converted ? *converted : *loaded;
    engine::Bitmap out{rgba.w, rgba.h, {}};
    const std::size_t row = static_cast<std::size_t>(rgba.w) * 4;
    out.rgba.resize(row * static_cast<std::size_t>(rgba.h));
    const auto* src = static_cast<const std::uint8_t*>(rgba.pixels);
    // SDL may pad rows, so pitch can exceed width * 4; each row is then copied without its
    // padding.
    if (static_cast<std::size_t>(rgba.pitch) == row) {
      std::memcpy(out.rgba.data(), src, out.rgba.size());
    } else {
      for (int y = 0; y < rgba.h; ++y) std::memcpy(out.rgba.data() + row * y, src + static_cast<std::size_t>(rgba.pitch) * y, row);
    }
    return {std::move(out), {}};
  }

  CodecResult<std::vector<std::uint8_t>> encode_png(const engine::Bitmap& bitmap) const override {
    if (bitmap.width <= 0 || bitmap.height <= 0) return {std::nullopt, "empty bitmap"};
    if (bitmap.rgba.size() != static_cast<std::size_t>(bitmap.width) * bitmap.height * 4) return {std::nullopt, "bitmap size mismatch"};
    // SDL only reads the pixels here, whatever the pointer's constness.
    SurfacePtr surface(SDL_CreateRGBSurfaceWithFormatFrom(const_cast<std::uint8_t*>(bitmap.rgba.data()), bitmap.width, bitmap.height,
                                                          32, bitmap.width * 4, SDL_PIXELFORMAT_RGBA32));
    if (!surface) return {std::nullopt, SDL_GetError()};
    std::vector<std::uint8_t> bytes;
    RwPtr rw = vector_writer(bytes);
    if (!rw) return {std::nullopt, SDL_GetError()};
    if (IMG_SavePNG_RW(surface.get(), rw.get(), 0) != 0) return {std::nullopt, IMG_GetError()};
    return {std::move(bytes), {}};
  }
};

}  // namespace

std::unique_ptr<ImageCodec> make_sdl_image_codec() { return std::make_unique<SdlImageCodec>(); }

}  // namespace bv::platform
