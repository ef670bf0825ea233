#pragma once
// Encodes a captured picture as PNG and writes it on a thread of its own, so the frame thread
// never waits for the encode (a 1024 × 1024 picture takes a few tenths of a second).
#include <filesystem>
#include <functional>
#include <string>
#include <thread>

#include "platform/share/screen_capture.h"

namespace bv::platform {

struct WrittenPicture {
  std::filesystem::path file;
  std::string error;           // empty when the file was written
  double encode_seconds = 0;   // the PNG encode alone
};

class PngFileWriter {
 public:
  // Called on the writer's thread when the file is written or failed.
  using Done = std::function<void(WrittenPicture)>;

  PngFileWriter() = default;
  ~PngFileWriter();  // waits for a write under way
  PngFileWriter(const PngFileWriter&) = delete;
  PngFileWriter& operator=(const PngFileWriter&) = delete;

  // Starts the encode and the write (replacing the file); the last write must have finished.
  void write(RgbPicture picture, std::filesystem::path file, Done done);

 private:
  std::thread thread_;
};

}  // namespace bv::platform
