#include "platform/files/file_bytes.h"

#include <array>
#include <cstdio>
#include <memory>

namespace bv::platform {

std::optional<std::vector<std::uint8_t>> read_file_bytes(const std::filesystem::path& file) {
  std::error_code ec;
  if (!std::filesystem::is_regular_file(file, ec)) return std::nullopt;
  const std::unique_ptr<std::FILE, int (*)(std::FILE*)> in(std::fopen(file.c_str(), "rb"), &std::fclose);
  if (!in) return std::nullopt;
  // One read of the size the file has: a picture is shown from its file in the frame that
  // asks for it, and reading byte by byte cost a tenth of its decode (a stream still read it
  // in pieces, and in a web page each read waits for the page's thread).
  const std::uintmax_t size = std::filesystem::file_size(file, ec);
  std::vector<std::uint8_t> bytes(ec ? 0 : static_cast<std::size_t>(size));
  bytes.resize(std::fread(bytes.data(), 1, bytes.size(), in.get()));
  // A file that grew meanwhile, or tells no size, is read on to its end.
  std::array<std::uint8_t, 4096> chunk{};
  for (std::size_t n = 0; (n = std::fread(chunk.data(), 1, chunk.size(), in.get())) > 0;) {
    bytes.insert(bytes.end(), chunk.begin(), chunk.begin() + static_cast<std::ptrdiff_t>(n));
  }
  if (std::ferror(in.get()) != 0) return std::nullopt;
  return bytes;
}

}  // namespace bv::platform
