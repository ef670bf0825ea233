#pragma once
// The debug log: plain lines ("Label : value") to standard error and to a log file, with levels.
// Standard error gets the lines from its level up, each cut to one short line; the file gets
// every line whole.
// The file is rotated when a line would take it past its size limit: the full file becomes
// "<name>.1" (replacing the one before) and a new file starts, so the log never holds more
// than about twice the limit on disk.
// Where file calls from other threads wait for one thread (a web page's files live on the
// page's thread), that thread can be made the log's writer: lines from the others are then kept
// and written out, in order, by the writer at its next line or flush() (by the thread itself
// past a thousand kept lines).
#include <cstddef>
#include <fstream>
#include <functional>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <utility>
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
  ~Log();

  static constexpr std::size_t kDefaultMaxFileBytes = 10u << 20;

  void open_file(const std::string& path, std::size_t max_file_bytes = kDefaultMaxFileBytes);
  void set_stderr_level(LogLevel level) { stderr_level_ = level; }
  // Every line also goes to observers (tests read the log through this).
  void add_observer(std::function<void(LogLevel, std::string_view)> fn);

  // From now on only `writer` writes out; other threads' lines wait for its next line or
  // flush(). Observers still see every line at once, on the thread that wrote it.
  void write_on(std::thread::id writer);
  // Writes out the lines other threads kept; does nothing on any thread but the writer.
  void flush();

  void write(LogLevel level, std::string_view line);
  void debug(std::string_view line) { write(LogLevel::debug, line); }
  void info(std::string_view line) { write(LogLevel::info, line); }
  void warning(std::string_view line) { write(LogLevel::warning, line); }
  void error(std::string_view line) { write(LogLevel::error, line); }

 private:
  void rotate();
  void put(LogLevel level, std::string_view line);  // to standard error and the file
  void put_kept();

  std::mutex mutex_;
  std::ofstream file_;
  std::string path_;
  std::size_t max_file_bytes_ = kDefaultMaxFileBytes;
  std::size_t file_bytes_ = 0;
  LogLevel stderr_level_ = LogLevel::info;
  std::vector<std::function<void(LogLevel, std::string_view)>> observers_;
  std::thread::id writer_;  // none: every thread writes its own lines
  std::vector<std::pair<LogLevel, std::string>> kept_;
};

}  // namespace bv::engine
