#include "platform/files/file_bytes.h"

#include <array>
#include <fstream>

namespace bv::platform {

std::optional<std::vector<std::uint8_t>> read_file_bytes(const std::filesystem::path& file) {
  std::error_code ec;
  if (!std::filesystem::is_regular_file(file, ec)) return std::nullopt;
  std::ifstream in(file, std::ios::binary);
  if (!in) return std::nullopt;
  // One read of the size the file has: a picture is shown from its file in the frame that
  // asks for it, and reading byte by byte cost a tenth of its decode.
  const std::uintmax_t size = std::filesystem::file_size(file, ec);
  std::vector<std::uint8_t> bytes(ec ? 0 : static_cast<std::size_t>(size));
  in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  bytes.resize(static_cast<std::size_t>(in.gcount()));
  // A file that grew meanwhile, or tells no size, is read on to its end.
  std::array<char, 4096> chunk{};
  while (in) {
    in.read(chunk.data(), chunk.size());
    bytes.insert(bytes.end(), chunk.begin(), chunk.begin() + in.gcount());
  }
  if (in.bad()) return std::nullopt;
  return bytes;
}

}  // namespace bv::platform
