/*
 * Encodes a picture and writes the file on a background thread, then passes the result to a
 * callback on that same thread. The picture, path and callback are moved into the thread, so it
 * needs nothing from the caller.
 */
#include "platform/share/png_file_writer.h"

#include <chrono>

#include "platform/files/replace_file.h"
#include "platform/image/png_codec.h"

namespace bv::platform {

namespace {

WrittenPicture encode_and_write(const RgbPicture& picture, const std::filesystem::path& file) {
  WrittenPicture out{file, {}, 0};
  const auto start = std::chrono::steady_clock::now();
  auto png = image::encode_png_rgb(picture.width, picture.height, picture.rgb);
  out.encode_seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  if (!png) {
    out.error = "cannot encode the picture: " + png.error;
    return out;
  }
  if (auto problem = replace_file(file, *png.value)) out.error = *problem;
  return out;
}

}  // namespace

PngFileWriter::~PngFileWriter() {
  if (thread_.joinable()) thread_.join();
}

void PngFileWriter::write(RgbPicture picture, std::filesystem::path file, Done done) {
  // Assigning over a joinable std::thread terminates the program, so an earlier write is waited
  // for. For the same reason done must not call write on this writer: the thread would join
  // itself.
  if (thread_.joinable()) thread_.join();
  thread_ = std::thread([picture = std::move(picture), file = std::move(file), done = std::move(done)] {
    done(encode_and_write(picture, file));
  });
}

}  // namespace bv::platform
