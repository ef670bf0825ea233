#pragma once
// The debug log: plain lines ("Label : value") to standard error and to a log file, with levels.
#include <fstream>
#include <functional>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace bv::engine {

enum class LogLevel { debug = 0, info = 1, warning = 2, error = 3 };

class Log {
 public:
  Log() = default;
  Log(const Log&) = delete;
  Log& operator=(const Log&) = delete;

  void open_file(const std::string& path);
  void set_stderr_level(LogLevel level) { stderr_level_ = level; }
  // Every line also goes to observers (tests read the log through this).
  void add_observer(std::function<void(LogLevel, std::string_view)> fn);

  void write(LogLevel level, std::string_view line);
  void debug(std::string_view line) { write(LogLevel::debug, line); }
  void info(std::string_view line) { write(LogLevel::info, line); }
  void warning(std::string_view line) { write(LogLevel::warning, line); }
  void error(std::string_view line) { write(LogLevel::error, line); }

 private:
  std::mutex mutex_;
  std::ofstream file_;
  LogLevel stderr_level_ = LogLevel::info;
  std::vector<std::function<void(LogLevel, std::string_view)>> observers_;
};

}  // namespace bv::engine
