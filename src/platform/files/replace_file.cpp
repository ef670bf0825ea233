#include "platform/files/replace_file.h"

#include <fstream>
#include <system_error>

#include <unistd.h>

namespace bv::platform {

namespace fs = std::filesystem;

// Not synced to disk: the picture files written this way are caches, and a reader that finds
// one damaged after a power cut removes it and fetches it again.
std::optional<std::string> replace_file(const fs::path& file, std::span<const std::uint8_t> bytes) {
  std::error_code ec;
  fs::create_directories(file.parent_path(), ec);
  if (ec) return "cannot create " + file.parent_path().string() + ": " + ec.message();
  // "." never appears in a cache name, so a temporary file left by a crash is never read as one.
  const fs::path temp = file.parent_path() / (file.filename().string() + ".tmp" + std::to_string(::getpid()));
  {
    std::ofstream out(temp, std::ios::binary | std::ios::trunc);
    if (out) out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    if (out) out.close();
    if (!out) {
      fs::remove(temp, ec);
      return "cannot write " + temp.string();
    }
  }
  fs::rename(temp, file, ec);
  if (ec) {
    const std::string reason = "cannot rename " + temp.string() + " to " + file.filename().string() + ": " + ec.message();
    fs::remove(temp, ec);
    return reason;
  }
  return std::nullopt;
}

}  // namespace bv::platform
