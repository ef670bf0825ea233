#pragma once
// The debug log: plain lines ("Label : value") to standard error and to a log file, with levels.
// Standard error gets the lines from its level up, each cut to one short line; the file gets
// every line whole.
// The file is rotated when a line would take it past its size limit: the full file becomes
// "<name>.1" (replacing the one before) and a new file starts, so the log never holds more
// than about twice the limit on disk.
#include <cstddef>
#include <fstream>
#include <functional>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace bv::engine {

enum class LogLevel { debug = 0, info = 1, warning = 2, error = 3 };

// A line as standard error shows it: line breaks as spaces, long text cut with "...".
[[nodiscard]] std::string terminal_line(std::string_view line);

class Log {
 public:
  Log() = default;
  Log(const Log&) = delete;
  Log& operator=(const Log&) = delete;

  static constexpr std::size_t kDefaultMaxFileBytes = 10u << 20;

  void open_file(const std::string& path, std::size_t max_file_bytes = kDefaultMaxFileBytes);
  void set_stderr_level(LogLevel level) { stderr_level_ = level; }
  // Every line also goes to observers (tests read the log through this).
  void add_observer(std::function<void(LogLevel, std::string_view)> fn);

  void write(LogLevel level, std::string_view line);
  void debug(std::string_view line) { write(LogLevel::debug, line); }
  void info(std::string_view line) { write(LogLevel::info, line); }
  void warning(std::string_view line) { write(LogLevel::warning, line); }
  void error(std::string_view line) { write(LogLevel::error, line); }

 private:
  void rotate();

  std::mutex mutex_;
  std::ofstream file_;
  std::string path_;
  std::size_t max_file_bytes_ = kDefaultMaxFileBytes;
  std::size_t file_bytes_ = 0;
  LogLevel stderr_level_ = LogLevel::info;
  std::vector<std::function<void(LogLevel, std::string_view)>> observers_;
};

}  // namespace bv::engine
