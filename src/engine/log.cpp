#include "engine/log.h"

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
}  // namespace

void Log::open_file(const std::string& path) {
  std::lock_guard lock(mutex_);
  file_.open(path, std::ios::app);
}

void Log::add_observer(std::function<void(LogLevel, std::string_view)> fn) {
  std::lock_guard lock(mutex_);
  observers_.push_back(std::move(fn));
}

void Log::write(LogLevel level, std::string_view line) {
  std::lock_guard lock(mutex_);
  if (level >= stderr_level_) std::cerr << line << '\n';
  if (file_.is_open()) file_ << level_name(level) << ' ' << line << '\n' << std::flush;
  for (const auto& fn : observers_) fn(level, line);
}

}  // namespace bv::engine
