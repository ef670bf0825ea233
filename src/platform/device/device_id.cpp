/*
 * Keeps a random identifier in one small file and replaces it whenever the content does not have
 * the exact form. open() reads the file, tests it with well_formed() and, if that fails, makes a
 * new identifier and writes it through a temporary file. A failed write only fills problem_; the
 * identifier is returned all the same.
 */
#include "platform/device/device_id.h"

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <random>
#include <system_error>
#include <utility>

#include <fcntl.h>
#include <unistd.h>

namespace bv::platform {

namespace {

constexpr std::size_t kDigits = 32;

std::string read_small_file(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) return {};
  // One byte more than an identifier, so a longer file shows itself without being read whole: 32
  // digits and a newline give 33 bytes, which well_formed() refuses.
  std::string text(kDigits + 1, '\0');
  in.read(text.data(), static_cast<std::streamsize>(text.size()));
  text.resize(static_cast<std::size_t>(in.gcount()));
  return text;
}

class FileDescriptor {
 public:
  explicit FileDescriptor(int fd) : fd_(fd) {}
  ~FileDescriptor() {
    // After close() the field is -1, so a number the system has since given to another file is not
    // closed here.
    if (fd_ >= 0) ::close(fd_);
  }
  FileDescriptor(const FileDescriptor&) = delete;
  FileDescriptor& operator=(const FileDescriptor&) = delete;
  [[nodiscard]] int get() const { return fd_; }
  // Closes now and says whether closing succeeded.
  bool close() { return ::close(std::exchange(fd_, -1)) == 0; }

 private:
  int fd_;
};

bool write_all(int fd, const std::string& text) {
  std::size_t done = 0;
  while (done < text.size()) {
    const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
    // An interrupted call wrote nothing and is repeated; a short write moves `done` on and the
    // loop sends the rest.
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    done += static_cast<std::size_t>(n);
  }
  return true;
}

// Writes and flushes to disk beside the target, then renames over it: a reader never sees
// half a file, and a crash leaves either the old file or the new one.
std::string write_atomically(const std::filesystem::path& file, const std::string& text) {
  std::error_code ec;
  std::filesystem::create_directories(file.parent_path(), ec);
  if (ec) return "cannot create " + file.parent_path().string() + ": " + ec.message();
  // The same folder keeps the rename within one file system, and the process id keeps two running
  // copies from sharing a temporary file.
  const auto temp = file.parent_path() / (file.filename().string() + ".tmp" + std::to_string(::getpid()));
  FileDescriptor out(::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600));
  if (out.get() < 0) return "cannot write " + temp.string() + ": " + std::strerror(errno);
  // The order matters: the bytes must be on disk before the rename makes them visible. If a step
  // fails, the later ones are skipped and the destructor closes what is still open.
  const bool written = write_all(out.get(), text) && ::fsync(out.get()) == 0 && out.close();
  if (!written) {
    std::filesystem::remove(temp, ec);
    return "cannot write " + temp.string();
  }
  std::filesystem::rename(temp, file, ec);
  if (ec) {
    // A second code, so that `ec` still holds the rename's reason for the message.
    std::error_code ignored;
    std::filesystem::remove(temp, ignored);
    return "cannot rename " + temp.string() + ": " + ec.message();
  }
  return {};
}

}  // namespace

std::string DeviceId::make_random() {
  std::random_device source;  // the system's entropy source
  static constexpr char hex[] = "0123456789abcdef";
  std::string text;
  text.reserve(kDigits);
  for (int word = 0; word < 4; ++word) {
    std::uint32_t bits = source();
    // Lowest four bits first: 0x1234abcd adds "dcba4321". Four words of eight digits make the 32.
    for (int nibble = 0; nibble < 8; ++nibble, bits >>= 4) text += hex[bits & 0xF];
  }
  return text;
}

bool DeviceId::well_formed(const std::string& text) {
  if (text.size() != kDigits) return false;
  for (const char c : text) {
    if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
  }
  return true;
}

DeviceId DeviceId::open(const std::filesystem::path& folder) {
  const auto file = folder / kFileName;
  std::string kept = read_small_file(file);
  // A missing or unreadable file gives empty text and fails here just as a damaged one does.
  if (well_formed(kept)) return DeviceId(std::move(kept));
  DeviceId made(make_random());
  made.fresh_ = true;
  made.problem_ = write_atomically(file, made.text_);
  return made;
}

}  // namespace bv::platform
