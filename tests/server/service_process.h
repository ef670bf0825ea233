#pragma once
// brainvale-service as a process of its own, for what only a process shows: signals, kill -9,
// several processes on one store.
#include <sys/types.h>

#include <filesystem>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace bv::test {

class ServiceProcess {
 public:
  // Starts the program with these arguments and waits for the address it prints; throws
  // std::runtime_error when it does not print one within 10 s (its error output is in the message).
  explicit ServiceProcess(const std::vector<std::string>& args);
  // On the test pack, with `settings_json` in a settings file in `dir` and the data folder
  // `dir`/data.
  ServiceProcess(const std::filesystem::path& dir, const std::string& settings_json);
  ~ServiceProcess();  // kills it when it still runs
  ServiceProcess(const ServiceProcess&) = delete;
  ServiceProcess& operator=(const ServiceProcess&) = delete;

  [[nodiscard]] int port() const { return port_; }
  [[nodiscard]] pid_t pid() const { return pid_; }
  // Sends the signal and waits up to `wait_ms` for the end; the exit status (as waitpid gives
  // it), or -1 when it did not end in time (then it is killed).
  int stop(int signal, int wait_ms = 10000);
  // What the program wrote to standard error so far.
  [[nodiscard]] std::string log() const;

 private:
  pid_t pid_ = -1;
  int port_ = 0;
  std::filesystem::path log_file_;
};

// The arguments that start the service on the test pack with this data folder on a free port,
// with these settings (written to a file beside the data folder).
std::vector<std::string> service_args(const std::filesystem::path& data_dir,
                                      const nlohmann::json& settings = nlohmann::json::object());

// Settings under which plays may be completed as fast as a test likes.
nlohmann::json unbounded_completions();

}  // namespace bv::test
