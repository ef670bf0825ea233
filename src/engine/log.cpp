#include "engine/log.h"

#include <algorithm>
#include <filesystem>
#include <iostream>

namespace bv::engine {

namespace {
const char* level_name(LogLevel level) {
  switch (level) {
    case LogLevel::debug: return "debug";
    case LogLevel::info: return "info";
    case LogLevel::warning: return "warning";
    case LogLevel::error: return "error";
  }
  return "?";
}

// A terminal line is one short line: the file keeps the whole text.
constexpr std::size_t kTerminalWidth = 160;

// Lines kept for the writer, past which a thread writes them out itself (slower, never lost):
// a writer that stops flushing (a hidden page draws no frames) holds no more than these.
constexpr std::size_t kMostKept = 1000;
}  // namespace

std::string terminal_line(std::string_view line) {
  std::string out(line.substr(0, kTerminalWidth));
  std::replace_if(out.begin(), out.end(), [](char c) { return c == '\n' || c == '\r' || c == '\t'; }, ' ');
  if (line.size() <= kTerminalWidth) return out;
  // Cut before "..." at a character's start, not inside a UTF-8 sequence.
  std::size_t cut = kTerminalWidth - 3;
  while (cut > 0 && (static_cast<unsigned char>(out[cut]) & 0xC0) == 0x80) --cut;
  out.resize(cut);
  return out + "...";
}

void Log::open_file(const std::string& path, std::size_t max_file_bytes) {
  std::lock_guard lock(mutex_);
  path_ = path;
  max_file_bytes_ = max_file_bytes;
  std::error_code ec;
  const auto size = std::filesystem::file_size(path, ec);
  file_bytes_ = ec ? 0 : static_cast<std::size_t>(size);
  file_.open(path, std::ios::app);
}

void Log::rotate() {
  file_.close();
  std::error_code ec;
  std::filesystem::rename(path_, path_ + ".1", ec);
  file_.open(path_, ec ? std::ios::app : std::ios::trunc);
  file_bytes_ = 0;
  if (ec) {
    std::error_code size_ec;
    const auto size = std::filesystem::file_size(path_, size_ec);
    file_bytes_ = size_ec ? 0 : static_cast<std::size_t>(size);
  }
}

void Log::add_observer(std::function<void(LogLevel, std::string_view)> fn) {
  std::lock_guard lock(mutex_);
  observers_.push_back(std::move(fn));
}

Log::~Log() { put_kept(); }

void Log::write_on(std::thread::id writer) {
  std::lock_guard lock(mutex_);
  writer_ = writer;
}

void Log::flush() {
  std::lock_guard lock(mutex_);
  if (std::this_thread::get_id() == writer_) put_kept();
}

void Log::put_kept() {
  for (const auto& [level, line] : kept_) put(level, line);
  kept_.clear();
}

void Log::write(LogLevel level, std::string_view line) {
  std::lock_guard lock(mutex_);
  if (writer_ != std::thread::id() && std::this_thread::get_id() != writer_ && kept_.size() < kMostKept) {
    kept_.emplace_back(level, line);
  } else {
    put_kept();
    put(level, line);
  }
  for (const auto& fn : observers_) fn(level, line);
}

void Log::put(LogLevel level, std::string_view line) {
  if (level >= stderr_level_) std::cerr << terminal_line(line) << '\n';
  if (file_.is_open()) {
    const std::string_view name = level_name(level);
    const std::size_t bytes = name.size() + 1 + line.size() + 1;
    if (file_bytes_ > 0 && file_bytes_ + bytes > max_file_bytes_) rotate();
    file_ << name << ' ' << line << '\n' << std::flush;
    file_bytes_ += bytes;
  }
}

}  // namespace bv::engine
