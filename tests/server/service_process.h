#pragma once
// brainvale-service as a process of its own, on the fixture pack and a port of its own, for
// what only a process shows: signals, kill -9, several processes on one store. Stopped when the
// object goes.
#include <filesystem>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "process/child_process.h"

namespace bv::test {

class ServiceProcess {
 public:
  // Starts the program with these arguments and waits for the address it prints.
  explicit ServiceProcess(const std::vector<std::string>& args);
  // On the test pack, with `settings_json` in a settings file beside the data folder `dir`/data.
  ServiceProcess(const std::filesystem::path& dir, const std::string& settings_json);

  [[nodiscard]] int port() const { return port_; }
  // Sends the signal and waits up to `wait_ms` for the end: the exit status (as waitpid gives
  // it), or -1 when it did not end in time (then it is killed).
  int stop(int signal, int wait_ms = 10000);

 private:
  ChildProcess process_;
  int port_ = 0;
};

// The arguments that start the service on the test pack with this data folder on a free port,
// with these settings (written to a file beside the data folder).
std::vector<std::string> service_args(const std::filesystem::path& data_dir,
                                      const nlohmann::json& settings = nlohmann::json::object());

// Settings under which plays may be completed as fast as a test likes.
nlohmann::json unbounded_completions();

}  // namespace bv::test
