#pragma once
// A program a test starts, read up to the line that says it is ready, and stopped with SIGTERM
// (SIGKILL when it does not end) when the object goes, unless the test stopped it before. It
// dies with the test, should the test die first.
#include <sys/types.h>

#include <chrono>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace bv::test {

class ChildProcess {
 public:
  // Starts `program` with `args` and reads its standard output until `ready` is in it or the
  // output ends. Throws std::runtime_error when it cannot start it.
  ChildProcess(const std::string& program, const std::vector<std::string>& args, std::string_view ready);
  ~ChildProcess();
  ChildProcess(const ChildProcess&) = delete;
  ChildProcess& operator=(const ChildProcess&) = delete;

  const std::string& printed() const { return printed_; }
  // The PORT of the first "127.0.0.1:PORT" printed; throws std::runtime_error without one.
  int port() const;
  // SIGTERM (or `signal`), then waits up to `limit`: the wait status, or nothing when it had to
  // be killed.
  std::optional<int> stop(std::chrono::milliseconds limit = std::chrono::seconds(5), int signal = 15);

 private:
  pid_t pid_ = -1;
  std::string printed_;
};

}  // namespace bv::test
